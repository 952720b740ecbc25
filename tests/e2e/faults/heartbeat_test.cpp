// The window keeps answering while the card is slow or silent: its thread
// is never late by more than a loose bound, whatever the line does.
#include "fault_run.h"

#include <QThread>
#include <gtest/gtest.h>
#include <iostream>
#include <utility>
#include <vector>

namespace nb::test {
namespace {


struct Line {
    const char* name;
    const char* control;  // what the card is told once the program is idle
};

void PrintTo(const Line& l, std::ostream* os) { *os << l.name; }

class Heartbeat : public testing::TestWithParam<Line> {};

TEST_P(Heartbeat, TheWindowThreadIsNeverHeldUp) {
    FaultRun run;
    run.Start();
    ASSERT_TRUE(run.app().WaitForEvent("activity 10", 40s)) << run.Trace();
    run.card().Control(GetParam().control);
    run.card().ClearReceivedLines();
    // Three signal polls or more go out meanwhile.
    ASSERT_TRUE(run.app().WaitForCardLine("AT+CSQ?", 10s));
    QThread::sleep(8);
    EXPECT_GE(run.card().ReceivedLines().size(), 2u);
    const int worst = run.app().WorstLatenessMs();
    std::cout << "[ heartbeat ] " << GetParam().name << ": worst lateness " << worst << " ms\n";
    EXPECT_GE(worst, 0) << "no heartbeat";
    EXPECT_LE(worst, kHeartbeatBoundMs);
    EXPECT_EQ(run.app().WaitForExit(0ms), -100) << "the program is still running";
}

// The signal query waits 800 ms for each piece of its answer.
INSTANTIATE_TEST_SUITE_P(Lines, Heartbeat,
                         testing::Values(Line{"SilentCard", "silent on"}, Line{"AnswersAt90PercentOfItsLimit", "chunk 6 720"}),
                         [](const testing::TestParamInfo<Line>& info) { return info.param.name; });

// The start-up's probes, RUIM check, PIN steps, commands and pauses, with
// the heartbeat running from the first step.
struct StartUp {
    const char* name;
    cardsim::CardState card;
    std::vector<std::pair<QString, QString>> env;
    const char* reached;  // the milestone the start-up ends with
};

void PrintTo(const StartUp& s, std::ostream* os) { *os << s.name; }

class StartUpHeartbeat : public testing::TestWithParam<StartUp> {};

TEST_P(StartUpHeartbeat, TheWindowThreadIsNeverHeldUp) {
    FaultRun run(GetParam().card);
    QProcessEnvironment env;
    for (const auto& [name, value] : GetParam().env) env.insert(name, value);
    run.Start({}, env);
    ASSERT_TRUE(run.app().WaitForEvent(GetParam().reached, 90s)) << run.Trace();
    ASSERT_TRUE(run.app().WaitForEvent("window", 10s)) << run.Trace();
    const int worst = run.app().WorstLatenessMs();
    std::cout << "[ heartbeat ] start-up, " << GetParam().name << ": worst lateness " << worst << " ms\n";
    EXPECT_GE(worst, 0) << "no heartbeat";
    EXPECT_LE(worst, kHeartbeatBoundMs);
    EXPECT_EQ(run.app().WaitForExit(0ms), -100) << "the program is still running";
}

cardsim::CardState Locked() {
    cardsim::CardState card;
    card.ruim = "PIN";
    card.pin = "1234";
    return card;
}

cardsim::CardState Silent() {
    cardsim::CardState card;
    card.silent = true;
    return card;
}

// Every reply in 6-byte pieces 720 ms apart: 90 % of the 800 ms a piece may take.
cardsim::CardState Slow() {
    cardsim::CardState card;
    card.chunkSize = 6;
    card.chunkDelayMs = 720;
    return card;
}

INSTANTIATE_TEST_SUITE_P(
    Cards, StartUpHeartbeat,
    testing::Values(StartUp{"LockedRuim", Locked(), {{"NB3150_TEST_PIN_ANSWERS", "0000,1234"}}, "activity 10"},
                    StartUp{"SilentCard", Silent(), {{"NB3150_TEST_PROBE_PAUSE_MS", "1000"}}, "nocard 通信端口不能使用！"},
                    StartUp{"AnswersAt90PercentOfItsLimit", Slow(), {}, "activity 10"}),
    [](const testing::TestParamInfo<StartUp>& info) { return info.param.name; });

} // namespace
} // namespace nb::test
