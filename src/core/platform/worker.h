#pragma once
// A piece of work that its owner can wait for with a limit: on a thread of
// its own (Start), or run for it elsewhere, such as on a port's command
// queue (Queued). There is no way to kill a thread: an owner that gives up
// cancels the work cooperatively (the work's own done flag and event) and
// calls Detach(); whatever the late work still touches must be shared state
// it holds itself.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace nb {

class Worker {
    struct State;

public:
    // The end of a queued worker that the running side holds: Finish()
    // ends its waits.
    class Completion {
    public:
        void Finish();

    private:
        friend class Worker;
        std::shared_ptr<State> state_;
    };

    Worker() = default;
    // Starts `body` on a new thread. A thread that cannot be started leaves
    // the worker empty (Running() false, Started() false).
    static Worker Start(std::function<void()> body);
    // A worker whose work runs elsewhere and ends when `completion` finishes.
    static Worker Queued(Completion& completion);

    Worker(Worker&&) noexcept = default;
    Worker& operator=(Worker&& other) noexcept;
    ~Worker();

    bool Started() const { return state_ != nullptr; }
    bool Running() const;
    // True when the thread has ended within the limit (or there is none).
    bool WaitFor(std::chrono::milliseconds limit);
    // Waits for the end without a limit.
    void Join();
    // Lets a thread that overran its owner finish on its own (for queued
    // work: nothing to do).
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
