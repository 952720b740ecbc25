/*
 * Runs work on a thread or tracks work done elsewhere, and lets an owner wait for its end. Both
 * kinds report through a State shared by the owner and the running side, so either may go away
 * first. Its `finished` flag is set once under the lock, and Running, WaitFor and Join read it
 * there.
 */
#include "core/platform/worker.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <system_error>

namespace nb {

Worker Worker::Start(std::function<void()> body) {
    Worker w;
    auto state = std::make_shared<State>();
    try {
        w.thread_ = std::thread([state, body = std::move(body)] {
            body();
            // Set under the lock, so a waiter can't test the flag, miss the notification and then
            // sleep on.
            std::lock_guard g(state->lock);
            state->finished = true;
            state->cv.notify_all();
        });
    } catch (const std::system_error&) {
        // The new Worker has no State, so Started() is false and waits return at once.
        return Worker{};
    }
    w.state_ = std::move(state);
    return w;
}

Worker Worker::Queued(Completion& completion) {
    Worker w;
    w.state_ = std::make_shared<State>();
    // The completion shares ownership, so Finish() still works after the Worker is destroyed.
    completion.state_ = w.state_;
    return w;
}

void Worker::Completion::Finish() {
    if (!state_) return;
    std::lock_guard g(state_->lock);
    state_->finished = true;
    state_->cv.notify_all();
}

Worker& Worker::operator=(Worker&& other) noexcept {
    if (this != &other) {
        // Must come first: assigning to a std::thread that is still joinable ends the program.
        release();
        state_ = std::move(other.state_);
        thread_ = std::move(other.thread_);
    }
    return *this;
}

Worker::~Worker() { release(); }

void Worker::release() {
    // Queued or detached work has no thread to settle here.
    if (!thread_.joinable()) return;
    // A finished thread is joined; a running one is let go, never killed.
    if (WaitFor(std::chrono::milliseconds(0))) thread_.join();
    else thread_.detach();
    // Dropped last, because WaitFor above reads it.
    state_.reset();
}

bool Worker::Running() const {
    if (!state_) return false;
    std::lock_guard g(state_->lock);
    return !state_->finished;
}

// An empty worker counts as ended. A zero limit just tests the flag.
bool Worker::WaitFor(std::chrono::milliseconds limit) {
    if (!state_) return true;
    std::unique_lock g(state_->lock);
    return state_->cv.wait_for(g, limit, [this] { return state_->finished; });
}

void Worker::Join() {
    if (thread_.joinable()) thread_.join();
    // Queued or detached work has nothing to join, so its end is awaited through the flag.
    if (!state_) return;
    std::unique_lock g(state_->lock);
    state_->cv.wait(g, [this] { return state_->finished; });
}

void Worker::Detach() {
    if (thread_.joinable()) thread_.detach();
}

// On Linux the nice value belongs to a thread, so id 0 changes the caller alone.
void RaiseCurrentThreadPriority() {
    // Unprivileged processes may only lower their nice value's priority;
    // a failure here is expected and harmless.
    setpriority(PRIO_PROCESS, 0, -10);
}

} // namespace nb
