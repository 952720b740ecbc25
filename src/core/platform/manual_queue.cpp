#include "core/platform/manual_queue.h"

namespace nb {

ManualQueue::~ManualQueue() {
    std::lock_guard g(lock_);
    tasks_.clear();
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
        batch.swap(tasks_);
    }
    for (auto& t : batch) t();
    return static_cast<int>(batch.size());
}

int ManualQueue::PumpFor(std::chrono::milliseconds limit) {
    {
        std::unique_lock g(lock_);
        wake_.wait_for(g, limit, [this] { return !tasks_.empty(); });
    }
    return Pump();
}

bool ManualQueue::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) return done();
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
