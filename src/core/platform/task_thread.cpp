/*
 * Runs tasks one after another on a detached thread. The thread holds its own share of the queue,
 * so it can finish a task after the object has gone; the destructor drops the tasks not yet
 * started and does not wait. Posting and closing change the queue under its lock and then wake the
 * thread.
 */
#include "core/platform/task_thread.h"

#include "core/platform/debug.h"

#include <system_error>
#include <thread>

namespace nb {

TaskThread::TaskThread() {
    try {
        std::thread(Run, queue_).detach();
        // Set only once the thread exists; without it Post and PostAfter refuse the task and
        // return false.
        queue_->started = true;
    } catch (const std::system_error& e) {
        DebugOut(std::string("tasks: no thread: ") + e.what());
    }
}

TaskThread::~TaskThread() {
    std::lock_guard guard(queue_->lock);
    queue_->closed = true;
    queue_->tasks.clear();
    queue_->later.clear();
    queue_->wake.notify_one();
}

bool TaskThread::WaitIdle(std::chrono::milliseconds limit) {
    std::unique_lock held(queue_->lock);
    // Delayed tasks not yet moved to the ready ones do not count. A task that calls this itself
    // runs into the limit, because running stays true until it returns.
    return queue_->idle.wait_for(held, limit, [&] { return queue_->tasks.empty() && !queue_->running; });
}

bool TaskThread::Post(std::function<void()> task) {
    std::lock_guard guard(queue_->lock);
    if (!queue_->started) return false;
    queue_->tasks.push_back(std::move(task));
    queue_->wake.notify_one();
    return true;
}

bool TaskThread::PostAfter(std::chrono::milliseconds delay, std::function<void()> task) {
    std::lock_guard guard(queue_->lock);
    if (!queue_->started) return false;
    queue_->later.emplace(std::chrono::steady_clock::now() + delay, std::move(task));
    queue_->wake.notify_one();
    return true;
}

void TaskThread::Run(const std::shared_ptr<Queue>& queue) {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock held(queue->lock);
            queue->running = false;
            // Reached at the start and after each task, with running just cleared under the same
            // lock, so a waiter sees both conditions together.
            if (queue->tasks.empty()) queue->idle.notify_all();
            for (;;) {
                if (queue->closed) return;
                if (!queue->tasks.empty()) break;
                // Delayed tasks are looked at only when no ready task is left, so a steady run of
                // posted tasks holds them back beyond their time.
                if (queue->later.empty()) {
                    queue->wake.wait(held);
                } else if (const auto due = queue->later.begin(); due->first <= std::chrono::steady_clock::now()) {
                    queue->tasks.push_back(std::move(due->second));
                    queue->later.erase(due);
                } else {
                    // A copy: the destructor may clear the tasks while this waits.
                    const auto until = due->first;
                    queue->wake.wait_until(held, until);
                }
            }
            task = std::move(queue->tasks.front());
            queue->tasks.pop_front();
            queue->running = true;
        }
        // Called without the lock, so that a task may post further ones.
        task();
    }
}

} // namespace nb
