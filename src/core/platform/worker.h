#pragma once
// A worker thread that its owner can wait for with a limit. There is no way
// to kill a thread: an owner that gives up cancels the work cooperatively
// (the work's own done flag and event) and calls Detach(); whatever the
// late worker still touches must be shared state it holds itself.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace nb {

class Worker {
public:
    Worker() = default;
    // Starts `body` on a new thread. A thread that cannot be started leaves
    // the worker empty (Running() false, Started() false).
    static Worker Start(std::function<void()> body);

    Worker(Worker&&) noexcept = default;
    Worker& operator=(Worker&& other) noexcept;
    ~Worker();

    bool Started() const { return state_ != nullptr; }
    bool Running() const;
    // True when the thread has ended within the limit (or there is none).
    bool WaitFor(std::chrono::milliseconds limit);
    void Join();
    // Lets a thread that overran its owner finish on its own.
    void Detach();

private:
    struct State {
        std::mutex lock;
        std::condition_variable cv;
        bool finished = false;
    };
    void release();
    std::shared_ptr<State> state_;
    std::thread thread_;
};

// Best effort: raises the calling thread's scheduling priority.
void RaiseCurrentThreadPriority();

} // namespace nb
