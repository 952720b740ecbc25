#pragma once
// A dispatcher pumped by hand: unit tests deliver posted messages when they
// choose, on the thread that created the queue.
#include "core/platform/window_message.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace nb {

class ManualQueue final : public Dispatcher {
public:
    ManualQueue() : owner_(std::this_thread::get_id()) {}
    ~ManualQueue() override;

    void Post(std::function<void()> task) override;
    // Queued once its delay has passed, at the next pump that comes by then.
    void PostAfter(std::chrono::milliseconds delay, std::function<void()> task) override;
    bool IsCurrentThread() const override { return std::this_thread::get_id() == owner_; }

    // Runs every task queued so far; returns how many ran.
    int Pump();
    // Waits up to `limit` for at least one task, then pumps. Returns how many ran.
    int PumpFor(std::chrono::milliseconds limit);
    // Pumps until `done` holds or `limit` passes; returns done().
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
    std::size_t Pending() const;

private:
    std::thread::id owner_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> later_;
    void queueDueLocked();
};

} // namespace nb
