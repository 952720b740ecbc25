// The card pulled while the program waits on it, in each kind of exchange:
// the user is told once and the program ends with status 1, its database
// whole; and a card that goes quiet for a while and comes back is no fault.
#include "fault_run.h"

#include <QThread>
#include <gtest/gtest.h>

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
        {"Probe", silent, nullptr, {}, "AT"},
        {"SignalPoll", slowCard(), nullptr, {}, "AT+CSQ?"},
        // The dialog takes a PIN the card no longer answers for a wrong
        // one and waits for the user, who gives up.
        {"Pin", locked, "1234,cancel", {}, "AT+RLOCK=1,1234"},
        {"MessageRead", slowCard(), nullptr, {"click SMS_GET_READ"}, "at+smsr"},
        {"MessageSend", slowCard(), nullptr,
         {"click SMS_SEND", "type 1000 13800138000", "type 1001 你好", "click 1002"}, "AT+SMSG=1"},
        {"Call", slowCard(), nullptr, {"click PHONE_CALL", "type 1000 10086", "click 1016"}, "at+cdv10086"},
    };
}

void PrintTo(const Exchange& x, std::ostream* os) { *os << x.name; }

class PulledCard : public testing::TestWithParam<Exchange> {};

TEST_P(PulledCard, OneMessageThenTheProgramEndsWithItsDatabaseWhole) {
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
    EXPECT_EQ(run.app().WaitForExit(30s), 1) << run.Trace();
    std::vector<std::string> boxes = run.app().Boxes();
    if (x.pinAnswers && !boxes.empty() && boxes.front() == kWrongPin) boxes.erase(boxes.begin());
    EXPECT_EQ(boxes, std::vector<std::string>{kPortLost});
    run.ExpectSeededRowsIntact();
}

INSTANTIATE_TEST_SUITE_P(Exchanges, PulledCard, testing::ValuesIn(exchanges()),
                         [](const testing::TestParamInfo<Exchange>& info) { return info.param.name; });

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
