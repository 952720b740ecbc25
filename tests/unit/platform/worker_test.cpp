/*
 * Follows a Worker from start to end, whether it runs a callable given to Start or is tied by
 * Queued to a Completion that another thread finishes. WaitFor tells whether the end came within a
 * limit, Join waits without one, and Detach lets the work go on without its owner.
 */
#include "core/platform/worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace nb {
namespace {
using namespace std::chrono_literals;

TEST(Worker, WaitForSeesTheEnd) {
    std::atomic<bool> ran{false};
    Worker w = Worker::Start([&] { ran = true; });
    ASSERT_TRUE(w.Started());
    EXPECT_TRUE(w.WaitFor(5s));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(w.Running());
}

TEST(Worker, WaitWithLimitReturnsFalseWhileRunning) {
    auto release = std::make_shared<std::atomic<bool>>(false);
    Worker w = Worker::Start([release] {
        while (!*release) std::this_thread::sleep_for(1ms);
    });
    // The body loops until release is set, so this limit has to run out.
    EXPECT_FALSE(w.WaitFor(30ms));
    EXPECT_TRUE(w.Running());
    *release = true;
    EXPECT_TRUE(w.WaitFor(5s));
}

TEST(Worker, AnOverrunWorkerIsLetGoWithItsSharedState) {
    // The owner gives up and is destroyed; the worker finishes later using
    // only state it shares, never the owner's memory.
    auto shared = std::make_shared<std::atomic<int>>(0);
    std::weak_ptr<std::atomic<int>> watch = shared;
    {
        // The lambda holds its own reference, so the integer stays valid after both the Worker and
        // the test's pointer are gone.
        Worker w = Worker::Start([s = shared] {
            std::this_thread::sleep_for(50ms);
            *s = 1;
        });
        EXPECT_FALSE(w.WaitFor(1ms));
        w.Detach();
    }
    shared.reset();
    // watch expires once the lambda, the last holder, is destroyed. The loop allows about 200 * 5
    // ms = 1 s for a body that sleeps 50 ms.
    for (int i = 0; i < 200 && !watch.expired(); ++i) std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(watch.expired());
}

TEST(Worker, EmptyWorkerIsNotRunning) {
    Worker w;
    EXPECT_FALSE(w.Started());
    EXPECT_FALSE(w.Running());
    // With nothing to wait for, even a zero limit gives true.
    EXPECT_TRUE(w.WaitFor(0ms));
}

TEST(Worker, AQueuedWorkerEndsWhenItsCompletionFinishes) {
    Worker::Completion completion;
    Worker w = Worker::Queued(completion);
    EXPECT_TRUE(w.Started());
    EXPECT_TRUE(w.Running());
    EXPECT_FALSE(w.WaitFor(20ms));
    std::thread finisher([&completion] {
        std::this_thread::sleep_for(20ms);
        completion.Finish();
    });
    // This returns because of Finish, not because the finisher thread ended, so that thread needs
    // its own join below.
    w.Join();
    EXPECT_FALSE(w.Running());
    finisher.join();
    w.Detach();  // nothing to let go
    EXPECT_TRUE(w.WaitFor(0ms));
}

} // namespace
} // namespace nb
