/*
 * Three flags under one mutex hold the state, and the waits test them through a condition
 * variable. A signal or failure set while nobody waits is kept for the next wait; two signals
 * before a wait still wake only one.
 */
#include "core/platform/auto_reset_event.h"

#include <utility>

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

void AutoResetEvent::Fail() {
    {
        std::lock_guard g(lock_);
        failed_ = true;
    }
    cv_.notify_one();
}

WaitResult AutoResetEvent::Wait(std::chrono::milliseconds limit) {
    std::unique_lock g(lock_);
    if (!cv_.wait_for(g, limit, [this] { return signalled_ || closed_ || failed_; })) return WaitResult::TimedOut;
    return wokenLocked();
}

WaitResult AutoResetEvent::WaitForever() {
    std::unique_lock g(lock_);
    cv_.wait(g, [this] { return signalled_ || closed_ || failed_; });
    return wokenLocked();
}

WaitResult AutoResetEvent::wokenLocked() {
    // A close is tested first and is never cleared. A failure is used up before a signal, so a Set
    // pending beside it stays for the following wait.
    if (closed_) return WaitResult::Failed;
    if (std::exchange(failed_, false)) return WaitResult::Failed;
    signalled_ = false;
    return WaitResult::Signalled;
}

} // namespace nb
