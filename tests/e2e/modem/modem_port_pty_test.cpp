/*
 * Tests the modem port on a pseudo-terminal whose master end the test plays as the card. Bytes
 * said on the master pass through the port's reader into the buffers of the registered clients,
 * and bytes written to the port are heard on the master. A port failure travels separately, as a
 * message to the fixture's window, and is counted when the test pumps the queue. The last test
 * needs no card and tries paths that can't be opened as a terminal.
 */
#include "core/card/at_command.h"
#include "core/card/modem_port.h"
#include "core/platform/manual_queue.h"
#include "pty_pair.h"
#include "../../unit/card/test_client.h"
#include "core/messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <thread>

namespace nb {
namespace {
using namespace std::chrono_literals;
using test::PtyPair;

struct FailureCounter : MessageTarget {
    int failures = 0;
    LRESULT HandleMessage(UINT msg, WPARAM, LPARAM) override {
        if (msg == UM_PORT_FAILED) ++failures;
        return 0;
    }
};

// CPU time used by all threads of the process, so a reader spinning in the background shows up
// even while the test sleeps. For example, 2 s and 500000000 ns give 2.5.
double processCpuSeconds() {
    timespec t {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

class PortOverPty : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        port.SetNotifyWindow(window.handle());
    }
    // Close must not wait for anything but the reader leaving its loop, and
    // a deliberate close is no port failure.
    void closePromptlyWithFailures(int expected) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(port.Close(), 1);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
        // The pause and the pump come before the count so that a failure posted late is still
        // seen. `expected` is the total since the test began, not the number added by this close.
        std::this_thread::sleep_for(300ms);
        queue.Pump();
        EXPECT_EQ(counter.failures, expected);
    }
    void write(const std::string& text) {
        ASSERT_EQ(port.Write(reinterpret_cast<const std::uint8_t*>(text.data()), static_cast<int>(text.size())), 1);
    }

    // Order matters: the window refers to the counter and the queue, so it comes after both. The
    // port comes last and is destroyed first, while the window it notifies still exists.
    PtyPair pty;
    ManualQueue queue;
    FailureCounter counter;
    WindowRegistration window{counter, queue};
    CModemPort port;
};

TEST_F(PortOverPty, WritesReachTheCardAndTheLineCloses) {
    ASSERT_EQ(port.Open(pty.slavePath()), 1);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.LastOpenError(), 0);
    write("AT\r\n");
    EXPECT_EQ(pty.Hear(4, 5s), "AT\r\n");
    EXPECT_EQ(port.Close(), 1);
    EXPECT_FALSE(port.IsOpen());
    const std::uint8_t byte = 'A';
    EXPECT_EQ(port.Write(&byte, 1), 0);
    EXPECT_EQ(port.Close(), 1) << "closing twice is harmless";
}

TEST_F(PortOverPty, EveryClientGetsABurstWholeInChunks) {
    test::TestClient a, b;
    port.Register(a.descriptor);
    port.Register(b.descriptor);
    ASSERT_EQ(port.Open(pty.slavePath()), 1);
    std::string burst;
    // A repeating alphabet, where byte 26 is 'a' again, makes a lost or swapped chunk show in the
    // comparison.
    for (int i = 0; i < 200; ++i) burst += static_cast<char>('a' + i % 26);
    pty.Say(burst);
    ASSERT_TRUE(a.waitForCount(200));
    ASSERT_TRUE(b.waitForCount(200));
    EXPECT_EQ(a.held(), burst);
    EXPECT_EQ(b.held(), burst);
    // Taking 100 bytes from one client must leave the other's 200 in place: each holds its own
    // copy of the stream.
    a.buffer.Consume(100);
    EXPECT_EQ(b.held(), burst);
    port.Unregister(a.descriptor);
    port.Unregister(b.descriptor);
    EXPECT_EQ(port.ClientCount(), 0);
}

TEST_F(PortOverPty, NoiseNulBytesAndPartialLinesAreJustBytes) {
    using namespace std::string_literals;
    TransactionLink link(port);
    link.Register();
    ASSERT_EQ(port.Open(pty.slavePath()), 1);
    // The s suffix keeps the NUL bytes; as a plain literal the string would end at the first one.
    // The text is 14 bytes long and stops in the middle of "\r\nOK\r\n".
    const std::string noise = "\0\xff\x01 noise \0\r\nO"s;
    pty.Say(noise);
    ASSERT_EQ(link.event.Wait(5s), WaitResult::Signalled);
    // One signal need not mean that all the bytes are there, so the wait repeats until the count
    // is reached.
    while (link.buffer.Count() < static_cast<int>(noise.size()) && link.event.Wait(2s) == WaitResult::Signalled) {}
    EXPECT_EQ(link.FindToken("OK"), -1) << "the reply's end has not come yet";
    pty.Say("K\r\n");
    int found = -1;
    while (found < 0 && link.event.Wait(5s) == WaitResult::Signalled) found = link.FindToken("OK");
    // The position is that of the CR in front of the token, not of the O: 14 - 3 = 11, with LF at
    // 12 and O at 13.
    EXPECT_EQ(found, static_cast<int>(noise.size()) - 3);
    link.Unregister();
}

TEST_F(PortOverPty, ClientsKeepTheirPlaceAcrossCloseAndReopen) {
    test::TestClient a;
    port.Register(a.descriptor);
    ASSERT_EQ(port.Open(pty.slavePath()), 1);
    ASSERT_EQ(port.Close(), 1);
    pty.Say("lost");  // nobody reads while the port is closed
    std::this_thread::sleep_for(200ms);
    // The client was registered once, before the first open, and isn't registered again: its place
    // must outlive the close. Comparing all that it holds would also reveal the four bytes of
    // "lost" in front of the reply.
    ASSERT_EQ(port.Open(pty.slavePath()), 1);
    pty.Say("\r\nOK\r\n");
    ASSERT_TRUE(a.waitForCount(6));
    EXPECT_EQ(a.held(), "\r\nOK\r\n") << "what came while closed is flushed at open";
    port.Unregister(a.descriptor);
}

TEST_F(PortOverPty, CloseWhileTheReaderWaitsIsPromptAndNoFailure) {
    ASSERT_EQ(port.Open(pty.slavePath()), 1);
    std::this_thread::sleep_for(50ms);  // the reader is in its wait
    closePromptlyWithFailures(0);
}

TEST_F(PortOverPty, CloseIsPromptWhileTheCardKeepsTalking) {
    test::TestClient a;
    port.Register(a.descriptor);
    ASSERT_EQ(port.Open(pty.slavePath()), 1);
    // The card side must not block once nobody reads any more.
    ::fcntl(pty.master(), F_SETFL, ::fcntl(pty.master(), F_GETFL) | O_NONBLOCK);
    std::atomic<bool> stop{false};
    std::thread flood([&] {
        std::string lines;
        while (lines.size() < 4096) lines += "\r\nVOICE CALL : BEGIN\r\n";
        while (!stop) pty.Say(lines);
    });
    // Proves that the reader is in the middle of the stream before the close is timed.
    ASSERT_TRUE(a.waitForCount(200));
    closePromptlyWithFailures(0);
    // The flood stops only after the close, which therefore runs under a steady stream. With the
    // master non-blocking, Say gives up on a full line, and the thread gets back to look at
    // `stop`.
    stop = true;
    flood.join();
    port.Unregister(a.descriptor);
}

TEST_F(PortOverPty, PullingTheCardPostsPortFailedOnceWithoutSpinning) {
    ASSERT_EQ(port.Open(pty.slavePath()), 1);
    pty.Unplug();
    ASSERT_TRUE(queue.PumpUntil([&] { return counter.failures > 0; }, 5s));
    // The hung-up line keeps reporting itself; the reader must keep pausing
    // between looks and never post again.
    const double cpuBefore = processCpuSeconds();
    std::this_thread::sleep_for(1200ms);
    queue.Pump();
    EXPECT_EQ(counter.failures, 1);
    // A reader in a tight loop would use about 1.2 s of CPU during the sleep; one that pauses
    // stays far below 0.5 s.
    EXPECT_LT(processCpuSeconds() - cpuBefore, 0.5);
    // Still 1: closing a port that has already failed adds no second report.
    closePromptlyWithFailures(1);
}

TEST_F(PortOverPty, ATtyThatIsHeldCannotBeOpenedAgain) {
    ASSERT_EQ(port.Open(pty.slavePath()), 1);
    CModemPort other;
    EXPECT_EQ(other.Open(pty.slavePath()), 0);
    EXPECT_EQ(other.LastOpenError(), EBUSY);
    EXPECT_FALSE(other.IsOpen());
    // The refused second open must leave the line that is already open untouched.
    EXPECT_EQ(port.Open(pty.slavePath()), 0) << "an open port is not opened twice";
    EXPECT_TRUE(port.IsOpen());
    port.Close();
    // The hold ends with the close, so the same port object that got EBUSY can now open the line.
    EXPECT_EQ(other.Open(pty.slavePath()), 1);
}

TEST_F(PortOverPty, SendRefusesTextThatIsTooLongOrCouldStartAnotherCommand) {
    ASSERT_EQ(port.Open(pty.slavePath()), 1);
    TransactionLink link(port);
    const std::string longest(TransactionLink::kMaxCommand, 'A');
    // Send adds the CR LF itself, and the limit counts only the text before it.
    EXPECT_EQ(link.Send(longest), 1);
    EXPECT_EQ(pty.Hear(40, 5s), longest + "\r\n");
    EXPECT_EQ(link.Send(longest + "A"), 0);
    // The line break inside would end the first command and have the card take AT+CHV as a second
    // one.
    EXPECT_EQ(link.Send("at+cdv123\r\nAT+CHV"), 0);
    using namespace std::string_literals;
    EXPECT_EQ(link.Send("AT\0+X"s), 0);
    EXPECT_EQ(link.Send("AT\x7f+X"), 0);
    // Silence here shows that the refused texts were held back whole, without even a first part on
    // the line.
    EXPECT_EQ(pty.Hear(1, 200ms), "");
}

// `what` names the case in a failed check, and `error` is the errno expected from LastOpenError.
struct BadPath {
    const char* what;
    std::string path;
    int error;
};

TEST(PortOpen, APathThatIsNoTtyFailsWithNothingLeftOpen) {
    // A writable array, because mkdtemp puts the real name in place of the X's.
    char dir[] = "/tmp/nb-port-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/plain";
    std::ofstream(file) << "not a tty";
    const BadPath cases[] = {
        {"missing", std::string(dir) + "/ttyNone", ENOENT},
        {"regular file", file, ENOTTY},
        {"/dev/null", "/dev/null", ENOTTY},
    };
    for (const BadPath& c : cases) {
        CModemPort port;
        // Counted after the port is constructed, so only what Open leaves behind can make a
        // difference. The two ENOTTY paths exist and can be opened, so their descriptor has to be
        // closed again.
        const int before = test::OpenFdCount();
        EXPECT_EQ(port.Open(c.path), 0) << c.what;
        EXPECT_EQ(port.LastOpenError(), c.error) << c.what;
        EXPECT_FALSE(port.IsOpen()) << c.what;
        EXPECT_EQ(test::OpenFdCount(), before) << c.what;
    }
    std::system(("rm -rf '" + std::string(dir) + "'").c_str());
}

} // namespace
} // namespace nb
