#pragma once
// An event that wakes exactly one wait and resets itself, like the desktop's
// automatic-reset event. Close() makes every present and later wait fail;
// Fail() only the present one, or the next.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace nb {

enum class WaitResult { Signalled, TimedOut, Failed };

class AutoResetEvent {
public:
    void Set();
    void Close();
    void Fail();
    WaitResult Wait(std::chrono::milliseconds limit);
    // Waits with no limit (a call in progress has none).
    WaitResult WaitForever();

private:
    WaitResult wokenLocked();

    std::mutex lock_;
    std::condition_variable cv_;
    bool signalled_ = false;
    bool closed_ = false;
    bool failed_ = false;  // once, by the wait it wakes
};

} // namespace nb
