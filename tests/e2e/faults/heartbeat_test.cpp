// The window keeps answering while the card is slow or silent: its thread
// is never late by more than a loose bound, whatever the line does.
#include "fault_run.h"

#include <QThread>
#include <gtest/gtest.h>
#include <iostream>

namespace nb::test {
namespace {

constexpr int kLooseBoundMs = 250;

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
    EXPECT_LE(worst, kLooseBoundMs);
    EXPECT_EQ(run.app().WaitForExit(0ms), -100) << "the program is still running";
}

// The signal query waits 800 ms for each piece of its answer.
INSTANTIATE_TEST_SUITE_P(Lines, Heartbeat,
                         testing::Values(Line{"SilentCard", "silent on"}, Line{"AnswersAt90PercentOfItsLimit", "chunk 6 720"}),
                         [](const testing::TestParamInfo<Line>& info) { return info.param.name; });

} // namespace
} // namespace nb::test
