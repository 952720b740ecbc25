#pragma once
// One long-lived thread that runs the tasks posted to it, one at a time, in
// the order they came; a task posted for later joins them once its time has
// come. Its owner never waits for it: destroying the object drops the tasks
// not yet begun and lets the one running end on its own, so a task must hold
// (share) whatever it touches.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace nb {

class TaskThread {
public:
    TaskThread();
    ~TaskThread();
    TaskThread(const TaskThread&) = delete;
    TaskThread& operator=(const TaskThread&) = delete;

    // False when no thread could be started; the task is then dropped.
    bool Post(std::function<void()> task);
    // Runs `task` after the tasks posted before `delay` has passed; as Post.
    bool PostAfter(std::chrono::milliseconds delay, std::function<void()> task);
    // Waits up to `limit` until every task posted so far has run: for a
    // close that must not drop what it handed over. False when some remain.
    // A task posted for later does not count until its time has come.
    bool WaitIdle(std::chrono::milliseconds limit);

private:
    struct Queue {
        std::mutex lock;
        std::condition_variable wake;
        std::condition_variable idle;
        std::deque<std::function<void()>> tasks;
        std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> later;
        bool closed = false;
        bool started = false;
        bool running = false;
    };
    static void Run(const std::shared_ptr<Queue>& queue);
    std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
};

} // namespace nb
