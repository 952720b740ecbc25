#include "card_fixture.h"
#include "core/card/signal_query.h"
#include "core/card/event_monitor.h"
#include "core/messages.h"

#include <thread>

namespace nb {
namespace {
using namespace std::chrono_literals;
using namespace test;

class MonitorOverPty : public CardFixture {
protected:
    void SetUp() override { StartWith({}); }
    void StartWith(cardsim::CardState s) {
        Start(s);
        monitor.Init(hwnd());
        monitor.Start();
        // The monitor registers on its own thread; wait until it listens.
        for (int k = 0; k < 200 && port.ClientCount() == 0; ++k) std::this_thread::sleep_for(5ms);
        ASSERT_EQ(port.ClientCount(), 1);
    }
    void TearDown() override {
        monitor.Cancel();
        EXPECT_TRUE(monitor.WaitFor(2s));
        CardFixture::TearDown();
    }
    std::vector<std::string> callerTexts() const {
        std::vector<std::string> out;
        for (const auto& p : Messages(UM_RING)) out.push_back(p.text);
        return out;
    }
    CEventMonitor monitor{port};
};

TEST_F(MonitorOverPty, RingThenCallerIdGiveTwoRings) {
    Control("ring 13800138000");
    ASSERT_TRUE(queue.PumpUntil([&] { return recorder.Count(UM_RING) == 2; }, 10s));
    EXPECT_EQ(callerTexts(), (std::vector<std::string>{"", " 13800138000"}));
    // A withheld caller's short line is taken only once more bytes follow;
    // the ring itself is reported at once, with an empty caller text.
    Control("ring");
    ASSERT_TRUE(queue.PumpUntil([&] { return recorder.Count(UM_RING) == 3; }, 10s));
    Raw("\r\nMISSED_CALL : 1\r\n");
    ASSERT_TRUE(WaitForMessage(UM_MISSED_CALL));
    EXPECT_EQ(callerTexts(), (std::vector<std::string>{"", " 13800138000", "", " "}));
}

TEST_F(MonitorOverPty, EachEventIsPostedOnce) {
    Control("missed");
    Control("sms 10086 hello");
    ASSERT_TRUE(WaitForMessage(UM_MISSED_CALL));
    ASSERT_TRUE(WaitForMessage(UM_NEW_SMS));
    Raw("\r\nRING\r\n\r\nCNI: 1\r\n\r\nSMSR\r\n\r\nMISSED_CALL : 2\r\n");
    // A ring leaves the next line's CR LF: a message line right behind it still counts.
    Raw("\r\nRING\r\n\r\nSMSR\r\n");
    ASSERT_TRUE(queue.PumpUntil([&] { return recorder.Count(UM_RING) == 3; }, 10s));
    Settle(300ms);
    EXPECT_EQ(recorder.Count(UM_MISSED_CALL), 2);
    EXPECT_EQ(recorder.Count(UM_NEW_SMS), 3);
    EXPECT_EQ(recorder.Count(UM_RING), 3);
}

TEST_F(MonitorOverPty, EventsAroundAQueryReachTheMonitorOnlyAndTheQueryStillFinishes) {
    Control("silent on");
    CSignalQuery query(port);
    Worker w = query.StartThread();
    ASSERT_TRUE(WaitForLine("AT+CSQ?"));
    Raw("\r\nRING\r\n\r\nCNI: 13800138000\r\n");         // before
    Raw("\r\n+CSQ: 20, 99\r\n\r\nSMSR\r\n");             // inside
    Raw("\r\nOK\r\n\r\nMISSED_CALL : 1\r\n");            // after
    ASSERT_TRUE(w.WaitFor(10s));
    EXPECT_EQ(query.Result().status, 1);
    EXPECT_EQ(query.Result().text, "20");
    ASSERT_TRUE(WaitForMessage(UM_MISSED_CALL));
    Settle(300ms);
    EXPECT_EQ(recorder.Count(UM_RING), 2);
    EXPECT_EQ(recorder.Count(UM_NEW_SMS), 1);
    EXPECT_EQ(recorder.Count(UM_MISSED_CALL), 1);
}

TEST_F(MonitorOverPty, EventsArrivingByteByByteArePostedOnce) {
    Control("chunk 1 1");
    Control("ring 13800138000");
    Control("missed");
    ASSERT_TRUE(WaitForMessage(UM_MISSED_CALL));
    ASSERT_TRUE(queue.PumpUntil([&] { return recorder.Count(UM_RING) == 2; }, 10s));
    Settle(300ms);
    EXPECT_EQ(callerTexts(), (std::vector<std::string>{"", " 13800138000"}));
    EXPECT_EQ(recorder.Count(UM_MISSED_CALL), 1);
}

// The card pulled and put back at once: the listener cancelled by the pull
// may wake only after the new one started. It must still leave, alone.
TEST_F(MonitorOverPty, ARestartRightAfterACancelListensOnce) {
    const auto cancelled = monitor.link();
    monitor.Cancel();
    monitor.Start();
    EXPECT_EQ(cancelled->done.load(), 1) << "the cancelled listener was given the new run's start";
    ASSERT_TRUE(queue.PumpUntil([&] { return port.ClientCount() == 1 && cancelled.use_count() == 1; }, 10s));
    Control("ring 13800138000");
    ASSERT_TRUE(queue.PumpUntil([&] { return recorder.Count(UM_RING) == 2; }, 10s));
    Settle(300ms);
    EXPECT_EQ(callerTexts(), (std::vector<std::string>{"", " 13800138000"}));
}

// The monitor sees every other exchange too and keeps none of it longer
// than a line it looks for could need: more answers than its buffer could
// ever hold pass by, and the ring after them is still found.
TEST_F(MonitorOverPty, AnswersBeyondWhatABufferHoldsPassByAndTheNextRingIsFound) {
    std::string answers;
    while (answers.size() < 8 * 1024) answers += "\r\n+CSQ: 31, 99\r\n\r\nOK\r\n";
    for (int sent = 0; sent < 2 * CReceiveBuffer::kCapacity; sent += static_cast<int>(answers.size())) Raw(answers);
    Control("ring 13800138000");
    ASSERT_TRUE(queue.PumpUntil([&] { return recorder.Count(UM_RING) == 2; }, 10s));
    EXPECT_EQ(callerTexts(), (std::vector<std::string>{"", " 13800138000"}));
    EXPECT_LT(monitor.link()->buffer.Count(), 32);
}

} // namespace
} // namespace nb
