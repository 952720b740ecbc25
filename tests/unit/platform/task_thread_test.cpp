#include "core/platform/task_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace nb {
namespace {
using namespace std::chrono_literals;

// What the tasks leave, shared with them: the test may end before they do.
struct Seen {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<int> order;
    std::thread::id ranOn;
    bool release = false;

    bool WaitFor(std::size_t count) {
        std::unique_lock held(lock);
        return changed.wait_for(held, 5s, [&] { return order.size() >= count; });
    }
};

// Task 1 holds the thread until the test releases it; task 2 waits behind it.
void PostHeldTaskThenAnother(TaskThread& tasks, const std::shared_ptr<Seen>& seen) {
    tasks.Post([seen] {
        std::unique_lock held(seen->lock);
        seen->order.push_back(1);
        seen->changed.notify_all();
        seen->changed.wait(held, [&] { return seen->release; });
    });
    tasks.Post([seen] {
        std::lock_guard guard(seen->lock);
        seen->order.push_back(2);
    });
}

TEST(TaskThread, RunsItsTasksOneAfterAnotherOnOneThreadOfItsOwn) {
    auto seen = std::make_shared<Seen>();
    TaskThread tasks;
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(tasks.Post([seen, i] {
            std::lock_guard guard(seen->lock);
            if (i == 0) seen->ranOn = std::this_thread::get_id();
            EXPECT_EQ(seen->ranOn, std::this_thread::get_id());
            seen->order.push_back(i);
            seen->changed.notify_all();
        }));
    ASSERT_TRUE(seen->WaitFor(50));
    std::lock_guard guard(seen->lock);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(seen->order[static_cast<std::size_t>(i)], i);
    EXPECT_NE(seen->ranOn, std::this_thread::get_id());
}

TEST(TaskThread, ItsEndWaitsForNoTaskAndDropsThoseNotBegun) {
    auto seen = std::make_shared<Seen>();
    const auto started = std::chrono::steady_clock::now();
    {
        TaskThread tasks;
        PostHeldTaskThenAnother(tasks, seen);
        ASSERT_TRUE(seen->WaitFor(1));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s) << "the owner waited for its running task";
    {
        std::lock_guard guard(seen->lock);
        seen->release = true;
        seen->changed.notify_all();
    }
    std::this_thread::sleep_for(50ms);
    std::lock_guard guard(seen->lock);
    EXPECT_EQ(seen->order, std::vector<int>{1}) << "a task not begun ran after its owner was gone";
}

// A close waits, within its limit, for the task running and those queued
// behind it; a task that holds on past the limit leaves the wait false.
TEST(TaskThread, WaitIdleReturnsOnceEveryPostedTaskHasRun) {
    auto seen = std::make_shared<Seen>();
    TaskThread tasks;
    EXPECT_TRUE(tasks.WaitIdle(0ms)) << "nothing posted";
    PostHeldTaskThenAnother(tasks, seen);
    ASSERT_TRUE(seen->WaitFor(1));
    EXPECT_FALSE(tasks.WaitIdle(20ms)) << "the first task is still running";
    std::thread release([seen] {
        std::lock_guard guard(seen->lock);
        seen->release = true;
        seen->changed.notify_all();
    });
    EXPECT_TRUE(tasks.WaitIdle(10s));
    release.join();
    std::lock_guard guard(seen->lock);
    EXPECT_EQ(seen->order, (std::vector<int>{1, 2}));
}

// A task for later runs once its time has come, behind tasks posted after
// it meanwhile; until then the thread counts as idle, and its end drops it.
TEST(TaskThread, ATaskForLaterRunsOnceItsTimeHasCome) {
    auto seen = std::make_shared<Seen>();
    auto record = [seen](int n) {
        return [seen, n] {
            std::lock_guard guard(seen->lock);
            seen->order.push_back(n);
            seen->changed.notify_all();
        };
    };
    {
        TaskThread tasks;
        ASSERT_TRUE(tasks.PostAfter(200ms, record(2)));
        ASSERT_TRUE(tasks.PostAfter(10min, record(3)));
        ASSERT_TRUE(tasks.Post(record(1)));
        EXPECT_TRUE(tasks.WaitIdle(10s)) << "a task for later held up the wait";
        ASSERT_TRUE(seen->WaitFor(2));
    }
    std::this_thread::sleep_for(50ms);
    std::lock_guard guard(seen->lock);
    EXPECT_EQ(seen->order, (std::vector<int>{1, 2}));
}

} // namespace
} // namespace nb
