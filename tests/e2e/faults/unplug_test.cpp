// The card pulled while the program waits on it, in each kind of exchange,
// and put back: the user is told without a box, the program goes on without
// the card and takes it back through the start-up checks, its database whole
// and its window thread never held up; and a card that goes quiet for a
// while and comes back is no fault.
#include "fault_run.h"

#include <QThread>
#include <gtest/gtest.h>
#include <iostream>

namespace nb::test {
namespace {

constexpr auto kStartUp = 40s;
const std::string kWrongPin = "输入的PIN码不正确!";

struct Exchange {
    const char* name;
    cardsim::CardState card;
    const char* pinAnswers;                 // for a locked RUIM
    std::vector<std::string> commands;      // worked on the windows once idle
    std::string pullOn;                     // the line that starts the exchange
    std::vector<std::string> beforePlug;    // control commands for the card put back
    const char* rowIn = nullptr;            // a table that must hold the exchange's row
};

// Replies come a byte at a time, so each exchange is still under way when
// the card is pulled on its command line.
cardsim::CardState slowCard() {
    cardsim::CardState s;
    s.chunkSize = 1;
    s.chunkDelayMs = 30;
    return s;
}

std::vector<Exchange> exchanges() {
    cardsim::CardState silent;
    silent.silent = true;
    cardsim::CardState locked = slowCard();
    locked.ruim = "PIN";
    return {
        {"Probe", silent, nullptr, {}, "AT", {"silent off"}},
        {"SignalPoll", slowCard(), nullptr, {}, "AT+CSQ?", {}},
        // The dialog takes a PIN the card no longer answers for a wrong
        // one and waits for the user, who gives up; the card comes back
        // unlocked.
        {"Pin", locked, "1234,cancel", {}, "AT+RLOCK=1,1234", {"ruim READY"}},
        {"MessageRead", slowCard(), nullptr, {"click SMS_GET_READ"}, "at+smsr", {}},
        {"MessageSend", slowCard(), nullptr,
         {"click SMS_SEND", "type 1000 13800138000", "type 1001 你好", "click 1002"}, "AT+SMSG=1", {}},
        {"Call", slowCard(), nullptr, {"click PHONE_CALL", "type 1000 10086", "click 1016"}, "at+cdv10086", {},
         "phone_call"},
    };
}

void PrintTo(const Exchange& x, std::ostream* os) { *os << x.name; }

class PulledCard : public testing::TestWithParam<Exchange> {};

TEST_P(PulledCard, NoBoxNothingLostAndTheCardIsTakenBack) {
    const Exchange& x = GetParam();
    FaultRun run(x.card);
    if (x.card.ruim == "PIN" || x.card.silent) run.card().ClearReceivedLines();
    if (x.name == std::string("MessageRead")) ASSERT_TRUE(run.card().Store({"10086", "余额", "", '4', ""}));
    QProcessEnvironment env;
    env.insert("NB3150_TEST_PROBE_PAUSE_MS", "200");
    if (x.pinAnswers) env.insert("NB3150_TEST_PIN_ANSWERS", x.pinAnswers);
    run.Start({}, env);
    if (!x.commands.empty()) {
        ASSERT_TRUE(run.app().WaitForEvent("activity 10", kStartUp));
        run.card().ClearReceivedLines();
        for (const auto& c : x.commands) ASSERT_TRUE(run.Feed(c)) << c;
    } else if (x.pullOn == "AT+CSQ?") {
        ASSERT_TRUE(run.app().WaitForEvent("activity 10", kStartUp));
        run.card().ClearReceivedLines();
    }
    ASSERT_TRUE(run.app().WaitForCardLine(x.pullOn, kStartUp));
    run.card().Unplug();
    ASSERT_TRUE(run.app().WaitForEvent("card lost", 30s)) << run.Trace();
    ASSERT_TRUE(run.app().WaitForEvent("nocard " + kPortLost, 5s)) << run.Trace();

    for (const auto& c : x.beforePlug) ASSERT_EQ(run.card().Control(c).rfind("OK", 0), 0u) << c;
    ASSERT_TRUE(run.card().Start());
    // A card that was usable at start-up has had its messages counted once already.
    const int usableBefore = run.app().CountEvent("activity 3");
    ASSERT_TRUE(run.WaitBackAtIdle(usableBefore + 1, 30s)) << run.Trace();

    std::vector<std::string> boxes = run.app().Boxes();
    if (x.pinAnswers && !boxes.empty() && boxes.front() == kWrongPin) boxes.erase(boxes.begin());
    EXPECT_EQ(boxes, std::vector<std::string>{}) << run.Trace();
    EXPECT_EQ(run.app().CountEvent("card lost"), 1);
    if (x.rowIn) EXPECT_EQ(NumbersIn(run.app().DatabasePath(), x.rowIn).size(), 1u) << x.rowIn;
    const int worst = run.app().WorstLatenessMs();
    std::cout << "[ heartbeat ] pulled during " << x.name << ": worst lateness " << worst << " ms\n";
    EXPECT_LE(worst, kHeartbeatBoundMs);
    run.ExpectSeededRowsIntact();
    EXPECT_EQ(run.app().WaitForExit(0ms), -100) << "the program is still running";
}

INSTANTIATE_TEST_SUITE_P(Exchanges, PulledCard, testing::ValuesIn(exchanges()),
                         [](const testing::TestParamInfo<Exchange>& info) { return info.param.name; });

TEST(PulledCard, RingingCallIsKeptAsMissed) {
    FaultRun run;
    run.app().ShortenRingQuiet();
    run.Start();
    ASSERT_TRUE(run.app().WaitForEvent("activity 10", kStartUp));
    run.app().WaitOutRingQuiet();
    ASSERT_EQ(run.card().Control("ring 13800138000").rfind("OK", 0), 0u);
    ASSERT_TRUE(run.app().WaitForEvent("activity 7", 10s)) << run.Trace();
    run.card().Unplug();
    ASSERT_TRUE(run.app().WaitForEvent("card lost", 30s)) << run.Trace();
    // The seeded one and this one.
    EXPECT_TRUE(run.app().WaitForRows("phone_recept_no", 2, 5s));
    ASSERT_TRUE(run.card().Start());
    EXPECT_TRUE(run.WaitBackAtIdle(2, 30s)) << run.Trace();
}

TEST(ResettingCard, TenQuietSecondsDuringAPollAreSurvived) {
    FaultRun run;
    run.Start();
    ASSERT_TRUE(run.app().WaitForEvent("activity 10", kStartUp));
    run.card().ClearReceivedLines();
    ASSERT_TRUE(run.app().WaitForCardLine("AT+CSQ?", 10s));
    run.card().Control("silent on");
    QThread::sleep(10);
    run.card().Control("silent off");
    run.card().ClearReceivedLines();
    // Polls go on, and the card's calls reach the program again.
    ASSERT_TRUE(run.app().WaitForCardLine("AT+CSQ?", 10s));
    const int ringsBefore = run.app().CountEvent("activity 7");
    run.card().Control("ring 13800138000");
    EXPECT_TRUE(run.app().WaitForEventCount("activity 7", ringsBefore + 1, 10s));
    EXPECT_TRUE(run.app().Boxes().empty());
    EXPECT_EQ(run.app().WaitForExit(0ms), -100) << "the program is still running";
}

} // namespace
} // namespace nb::test
