// The port's one line of transactions, over a pty with the test or the
// simulated card answering.
#include "card_fixture.h"
#include "core/card/at_probe.h"
#include "core/card/command_queue.h"
#include "core/card/set_volume.h"
#include "core/card/signal_query.h"
#include "core/card/simple_command.h"
#include "core/card/volume_query.h"
#include "core/messages.h"

#include <dirent.h>

namespace nb {
namespace {
using namespace std::chrono_literals;
using namespace test;

// Each live thread has one entry in /proc/self/task, so the entries that do not start with a dot
// add up to the thread count; the comparison adds 1 or 0. Returns -1 if the directory cannot be
// opened.
int threadCount() {
    DIR* dir = ::opendir("/proc/self/task");
    if (dir == nullptr) return -1;
    int n = 0;
    while (const dirent* e = ::readdir(dir)) n += e->d_name[0] != '.';
    ::closedir(dir);
    return n;
}

using Lines = std::vector<std::string>;

TEST_F(CardFixture, TransactionsStartedTogetherRunOneAfterTheOther) {
    Start(SilentCard());
    CVolumeQuery volume(port);
    volume.Init(hwnd());
    CSignalQuery signal(port);
    CAtProbe probe(port);
    volume.Start();
    Worker s = signal.StartThread();
    Worker p = probe.StartProbe();
    ASSERT_TRUE(WaitForLine("AT+VOL?"));
    // A second command let out too early would show up within this pause; comparing at once could
    // pass before it arrived.
    Settle(300ms);
    EXPECT_EQ(card->ReceivedLines(), Lines{"AT+VOL?"});
    // The run on the line counts as pending along with the two that wait: 1 + 2 = 3.
    EXPECT_EQ(port.Queue().Pending(), 3);
    EXPECT_TRUE(s.Running());

    Raw("\r\n+VOL: 3\r\n\r\nOK\r\n");
    ASSERT_TRUE(WaitForMessage(UM_VOLUME));
    ASSERT_TRUE(WaitForLine("AT+CSQ?"));
    Raw("\r\n+CSQ: 12, 99\r\n\r\nOK\r\n");
    ASSERT_TRUE(s.WaitFor(5s));
    EXPECT_EQ(signal.Result().text, "12");
    ASSERT_TRUE(WaitForLine("AT"));
    Raw("\r\nOK\r\n");
    ASSERT_TRUE(p.WaitFor(5s));
    EXPECT_EQ(probe.result(), 1);
    EXPECT_EQ(card->ReceivedLines(), (Lines{"AT+VOL?", "AT+CSQ?", "AT"}));
    EXPECT_EQ(port.ClientCount(), 0);
}

TEST_F(CardFixture, ACancelledRunLeavesTheLineToTheNextAndAWaitingOneNeverStarts) {
    Start(SilentCard());
    CVolumeQuery volume(port);
    volume.Init(hwnd());
    CSignalQuery signal(port);
    signal.Init(hwnd());
    // Gives the signal run a message to report with, so the empty recorder below also shows that a
    // run cancelled while waiting posts nothing.
    signal.ReportTo(UM_SIGNAL_POLLED, 1);
    CAtProbe probe(port);
    volume.Start();
    Worker s = signal.StartThread();
    Worker p = probe.StartProbe();
    ASSERT_TRUE(WaitForLine("AT+VOL?"));

    signal.Cancel();  // still waiting for its turn
    EXPECT_TRUE(s.WaitFor(2s));
    volume.Cancel();  // on the line
    EXPECT_TRUE(volume.WaitFor(2s));
    ASSERT_TRUE(WaitForLine("AT"));
    Raw("\r\nOK\r\n");
    ASSERT_TRUE(p.WaitFor(5s));
    EXPECT_EQ(probe.result(), 1);
    Settle();
    // AT+CSQ? is missing from the list: the cancelled waiter lost its turn and the probe behind it
    // still got the line.
    EXPECT_EQ(card->ReceivedLines(), (Lines{"AT+VOL?", "AT"}));
    EXPECT_TRUE(recorder.posted.empty());
    EXPECT_EQ(signal.Result().status, 0);
    EXPECT_EQ(port.Queue().Pending(), 0);
}

TEST_F(CardFixture, ALateAnswerIsNeverTakenForTheNextCommands) {
    Start(SilentCard());
    // The first command gives up after 200 ms; the second has 2000 ms, enough to outlast the 200
    // ms pause after its line appears.
    CSimpleCommand first(port, {200ms, {}, 0ms});
    first.SetCommand("AT+CTA=0");
    CSimpleCommand second(port, {2000ms, {}, 0ms});
    second.SetCommand("AT+SCT=0");
    Worker one = first.StartThread();
    Worker two = second.StartThread();
    ASSERT_TRUE(one.WaitFor(5s));
    EXPECT_EQ(first.ok(), 0);
    // The first answer is still owed: the next command waits for it.
    Settle(300ms);
    EXPECT_EQ(card->ReceivedLines(), Lines{"AT+CTA=0"});
    Raw("\r\nOK\r\n");
    ASSERT_TRUE(WaitForLine("AT+SCT=0"));
    // The OK above was owed to the first command. Had the second taken it, its run would be over
    // by the end of this pause.
    Settle(200ms);
    EXPECT_TRUE(two.Running());
    Raw("\r\nOK\r\n");
    ASSERT_TRUE(two.WaitFor(5s));
    EXPECT_EQ(second.ok(), 1);
}

TEST_F(CardFixture, AnAnswerThatNeverComesHoldsTheNextCommandOnlyForAWhile) {
    Start(SilentCard());
    CSimpleCommand first(port, {200ms, {}, 0ms});
    first.SetCommand("AT+CTA=0");
    CSimpleCommand second(port, {2000ms, {}, 0ms});
    second.SetCommand("AT+SCT=0");
    Worker one = first.StartThread();
    Worker two = second.StartThread();
    ASSERT_TRUE(one.WaitFor(5s));
    // The first command is never answered, so the line opens only when the queue's own limit for
    // late replies runs out; the 2s on top are slack.
    ASSERT_TRUE(WaitForLine("AT+SCT=0", CommandQueue::kLateReplyLimit + 2s));
    Raw("\r\nOK\r\n");
    ASSERT_TRUE(two.WaitFor(5s));
    EXPECT_EQ(second.ok(), 1);
}

TEST_F(CardFixture, TheLineKeepsTheRestACommandAskedForBeforeTheNextRun) {
    Start();
    ASSERT_EQ(SetVolume(2, port, 600ms), 1);
    CAtProbe probe(port);
    Worker run = probe.StartProbe();
    ASSERT_TRUE(WaitForLine("AT+VOL=2"));
    // 300 ms is half of the 600 ms rest asked for above, so the probe must still be held back
    // here.
    Settle(300ms);
    EXPECT_EQ(card->ReceivedLines(), Lines{"AT+VOL=2"});
    ASSERT_TRUE(run.WaitFor(5s));
    EXPECT_EQ(probe.result(), 1);
    EXPECT_EQ(card->ReceivedLines(), (Lines{"AT+VOL=2", "AT"}));
}

TEST_F(CardFixture, OneLongLivedWorkerRunsEveryExchange) {
    Start();
    CAtProbe probe(port);
    // One exchange runs before the count is taken, so a worker created on first use is already in
    // the figure that the twenty later runs are compared with.
    ASSERT_TRUE(probe.StartProbe().WaitFor(5s));
    const int threads = threadCount();
    for (int i = 0; i < 20; ++i) {
        Worker run = probe.StartProbe();
        ASSERT_TRUE(run.WaitFor(5s));
        ASSERT_EQ(probe.result(), 1);
    }
    EXPECT_EQ(threadCount(), threads);
}

} // namespace
} // namespace nb
