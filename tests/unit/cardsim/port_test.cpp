// The port's life: data calls that end with the port's close, the program
// closing and reopening the port, the card pulled out and put back.
#include "card_fixture.h"

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace nb::cardsim::test {
namespace {


using Port = CardTest;

TEST_F(Port, DataCallSwallowsBytesUntilThePortCloses) {
    const std::string connect = "\r\nCONNECT 153600\r\n";
    EXPECT_EQ(Ask("ATD#777", connect), connect);
    EXPECT_TRUE(card_.InDataMode());
    ASSERT_TRUE(port_->Write("AT\r\n\x7E\xFF\x7D"));
    EXPECT_EQ(port_->ReadQuiet(200ms), "");
    std::size_t from = LogSize();
    port_->Close();
    ASSERT_TRUE(WaitForLog("--- port closed: data call ended", from));
    EXPECT_FALSE(card_.InDataMode());
    OpenPort();
    EXPECT_EQ(Ask("AT", kOk), kOk);
    EXPECT_EQ(card_.ReceivedLines(), (std::vector<std::string>{"ATD#777", "AT"}));
}

// pppd hangs up (DTR dropped, the speed B0 on a pty) while the program
// still holds the port: the data call ends all the same.
TEST_F(Port, DataCallEndsWhenDtrDropsThoughThePortStaysOpen) {
    const std::string connect = "\r\nCONNECT 153600\r\n";
    EXPECT_EQ(Ask("ATD#777", connect), connect);
    const int pppd = ::open(card_.SlavePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(pppd, 0);
    termios t{};
    ASSERT_EQ(::tcgetattr(pppd, &t), 0);
    ::cfsetospeed(&t, B0);
    std::size_t from = LogSize();
    ASSERT_EQ(::tcsetattr(pppd, TCSANOW, &t), 0);
    ::close(pppd);
    ASSERT_TRUE(WaitForLog("--- DTR dropped: data call ended", from));
    EXPECT_FALSE(card_.InDataMode());
    EXPECT_EQ(Ask("AT", kOk), kOk) << "the port the program held answers again";
}

// What a user other than root meets when opening the port: 0, or open's errno.
int OpenAsNobody(const std::string& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(255);
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ::_exit(fd >= 0 ? 0 : errno);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

// A program killed while it held the port in exclusive mode cannot clear it;
// a real port forgets it with the last close.
TEST_F(Port, AProgramKilledHoldingThePortExclusivelyLeavesItFree) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to stand in for another user";
    const std::string path = card_.SlavePath();
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0); // as if that user had started the card
    // The card notices a port's opening and closing when it next looks: the
    // holder must come after a close it has seen, or it passes for the test's
    // own port still held.
    ASSERT_EQ(Ask("AT", kOk), kOk);
    std::size_t from = LogSize();
    port_->Close();
    ASSERT_TRUE(WaitForLog("--- port closed", from));

    from = LogSize();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        // Never outlives the test, nor keeps the test's output open.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
        if (fd >= 0 && ::ioctl(fd, TIOCEXCL) == 0) (void)!::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    // Whatever fails below, the holder goes with the test.
    struct Reaped {
        pid_t pid;
        ~Reaped() {
            if (pid <= 0) return;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } holderGoes{holder};
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ASSERT_TRUE(WaitForLog("--- port opened", from));
    ASSERT_EQ(OpenAsNobody(path), EBUSY) << "the holder has the port to itself";
    from = LogSize();
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    holderGoes.pid = 0;
    ASSERT_TRUE(WaitForLog("--- port closed", from));
    EXPECT_EQ(OpenAsNobody(path), 0);
    OpenPort();
    EXPECT_EQ(Ask("AT", kOk), kOk);
}

TEST_F(Port, HalfALineIsForgottenWhenThePortCloses) {
    ASSERT_TRUE(port_->Write("AT+CS"));
    std::size_t from = LogSize();
    port_->Close();
    ASSERT_TRUE(WaitForLog("--- port closed", from));
    OpenPort();
    EXPECT_EQ(Ask("AT", kOk), kOk);
}

TEST_F(Port, UnplugHangsUpAndPlugGivesANewPort) {
    std::string announced;
    card_.SetSlaveListener([&](const std::string& path) { announced = path; });
    EXPECT_EQ(card_.Control("unplug"), "OK");
    EXPECT_TRUE(port_->WaitForHangUp());
    EXPECT_FALSE(card_.Plugged());
    EXPECT_EQ(card_.Control("ring 10086"), "OK nothing sent, card unplugged");

    std::string answer = card_.Control("plug");
    ASSERT_EQ(answer, "OK " + card_.SlavePath());
    EXPECT_EQ(announced, card_.SlavePath());
    EXPECT_EQ(card_.Control("plug"), "ERROR already plugged in");
    OpenPort();
    EXPECT_EQ(Ask("AT", kOk), kOk);
}

TEST_F(Port, ControlFollowsTheLinesTheProgramWrote) {
    EXPECT_EQ(card_.Control("wait 50 AT+VOL?"), "ERROR not received: AT+VOL?");
    ASSERT_TRUE(port_->Write("AT+VOL?\r\n"));
    EXPECT_EQ(card_.Control("wait AT+VOL?"), "OK");
    ASSERT_TRUE(port_->Write("at+cdv1\t2\r\n"));
    EXPECT_EQ(card_.Control("wait at+cdv1\t2"), "OK");
    EXPECT_EQ(card_.Control("lines"), "OK AT+VOL?\tat+cdv1\\x092");
    EXPECT_EQ(card_.Control("clear"), "OK");
    EXPECT_EQ(card_.Control("lines"), "OK");
    EXPECT_TRUE(card_.ReceivedLines().empty());
}

} // namespace
} // namespace nb::cardsim::test
