/*
 * Holds ready tasks in a deque and delayed ones in a map ordered by due time, both under one
 * mutex. Pump appends what has come due to the ready tasks, takes the whole batch and runs it on
 * the calling thread. PumpFor waits before it pumps, and PumpUntil repeats such waits until its
 * condition holds.
 */
#include "core/platform/manual_queue.h"

namespace nb {

ManualQueue::~ManualQueue() {
    std::lock_guard g(lock_);
    tasks_.clear();
    later_.clear();
}

void ManualQueue::PostAfter(std::chrono::milliseconds delay, std::function<void()> task) {
    std::lock_guard g(lock_);
    later_.emplace(std::chrono::steady_clock::now() + delay, std::move(task));
}

void ManualQueue::queueDueLocked() {
    const auto now = std::chrono::steady_clock::now();
    while (!later_.empty() && later_.begin()->first <= now) {
        tasks_.push_back(std::move(later_.begin()->second));
        later_.erase(later_.begin());
    }
}

void ManualQueue::Post(std::function<void()> task) {
    {
        std::lock_guard g(lock_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_all();
}

int ManualQueue::Pump() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard g(lock_);
        queueDueLocked();
        batch.swap(tasks_);
    }
    // Run without the lock, so a task may post; what it posts waits for the next pump.
    for (auto& t : batch) t();
    return static_cast<int>(batch.size());
}

int ManualQueue::PumpFor(std::chrono::milliseconds limit) {
    {
        std::unique_lock g(lock_);
        auto until = std::chrono::steady_clock::now() + limit;
        if (!later_.empty()) until = std::min(until, later_.begin()->first);
        wake_.wait_until(g, until, [this] { return !tasks_.empty(); });
    }
    return Pump();
}

bool ManualQueue::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) return done();
        // Waits of at most 10 ms, so done() is tested again even when nothing is posted: 25 ms
        // left gives a wait of 10 ms, 4 ms left gives 4.
        PumpFor(std::min<std::chrono::milliseconds>(
            std::chrono::duration_cast<std::chrono::milliseconds>(end - now), std::chrono::milliseconds(10)));
    }
    return true;
}

std::size_t ManualQueue::Pending() const {
    std::lock_guard g(lock_);
    return tasks_.size();
}

} // namespace nb
