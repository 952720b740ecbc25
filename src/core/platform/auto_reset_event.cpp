#include "core/platform/auto_reset_event.h"

namespace nb {

void AutoResetEvent::Set() {
    {
        std::lock_guard g(lock_);
        signalled_ = true;
    }
    cv_.notify_one();
}

void AutoResetEvent::Close() {
    {
        std::lock_guard g(lock_);
        closed_ = true;
    }
    cv_.notify_all();
}

WaitResult AutoResetEvent::Wait(std::chrono::milliseconds limit) {
    std::unique_lock g(lock_);
    if (!cv_.wait_for(g, limit, [this] { return signalled_ || closed_; })) return WaitResult::TimedOut;
    if (closed_) return WaitResult::Failed;
    signalled_ = false;
    return WaitResult::Signalled;
}

WaitResult AutoResetEvent::WaitForever() {
    std::unique_lock g(lock_);
    cv_.wait(g, [this] { return signalled_ || closed_; });
    if (closed_) return WaitResult::Failed;
    signalled_ = false;
    return WaitResult::Signalled;
}

} // namespace nb
