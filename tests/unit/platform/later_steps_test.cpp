// Steps left for later run on the dispatcher's thread after their pause or
// their worker, and never once their owner has gone or given them up.
#include "core/platform/later_steps.h"
#include "core/platform/manual_queue.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace nb {
namespace {

using namespace std::chrono_literals;

TEST(LaterSteps, APauseRunsItsStepOnlyOnceItHasPassedAndInTheirOrder) {
    ManualQueue queue;
    LaterSteps steps(queue);
    std::vector<int> ran;
    // The longer pause is asked for first, so the order of running has to follow the pauses and
    // not the calls.
    steps.After(80ms, [&] { ran.push_back(2); });
    steps.After(0ms, [&] { ran.push_back(1); });
    const auto start = std::chrono::steady_clock::now();
    queue.Pump();
    // One pump runs only the step with the 0 ms pause; the other is not due yet.
    EXPECT_EQ(ran, std::vector<int>{1});
    ASSERT_TRUE(queue.PumpUntil([&] { return ran.size() == 2; }, 2s));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 80ms);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(LaterSteps, AWorkersResultComesBackOnTheDispatchersThread) {
    ManualQueue queue;
    LaterSteps steps(queue);
    std::thread::id ranOn;
    int got = 0;
    // The first callable's result, 42, is handed to the second, which runs while this thread
    // pumps. That is why got and ranOn need no lock.
    Worker w = steps.OffThread([] { return 42; }, [&](int result) {
        got = result;
        ranOn = std::this_thread::get_id();
    });
    ASSERT_TRUE(w.Started());
    // got starts at 0, so a non-zero value doubles as the sign that the step has run.
    ASSERT_TRUE(queue.PumpUntil([&] { return got != 0; }, 2s));
    EXPECT_EQ(got, 42);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(LaterSteps, StepsGivenUpOrOfAnOwnerThatWentNeverRun) {
    ManualQueue queue;
    bool ran = false;
    {
        LaterSteps steps(queue);
        steps.After(0ms, [&] { ran = true; });
        // This covers the step already waiting; the one added next is dropped by the end of the
        // scope instead.
        steps.Cancel();
        steps.After(10ms, [&] { ran = true; });  // its owner goes first
    }
    auto late = std::make_unique<LaterSteps>(queue);
    // The poster is copied into the thread and called after its owner is destroyed, so it must not
    // rely on the owner's memory.
    LaterSteps::Poster post = late->ForWorker();
    late.reset();
    std::thread([post] { post([] { ADD_FAILURE() << "a step of an owner that went"; }); }).join();
    // Pumping for 50 ms outlasts the 10 ms pause, so a step wrongly kept would have come due and
    // set ran.
    queue.PumpFor(50ms);
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace nb
