#pragma once
// Steps that an object of the window thread leaves for later: after a pause,
// or once a worker has finished. Each runs on the dispatcher's thread unless
// its owner has gone or given the steps up first, so a late step never
// reaches a destroyed object or a sequence that was abandoned.
#include "core/platform/window_message.h"
#include "core/platform/worker.h"

#include <chrono>
#include <functional>
#include <memory>

namespace nb {

class LaterSteps {
public:
    explicit LaterSteps(Dispatcher& dispatcher) : dispatcher_(&dispatcher) {}
    ~LaterSteps() { Cancel(); }
    LaterSteps(const LaterSteps&) = delete;
    LaterSteps& operator=(const LaterSteps&) = delete;

    // On the dispatcher's thread.
    void After(std::chrono::milliseconds delay, std::function<void()> step);

    // The way back for a worker: copied into it, called from any thread.
    class Poster {
    public:
        void operator()(std::function<void()> step) const;

    private:
        friend class LaterSteps;
        Poster(Dispatcher* dispatcher, std::weak_ptr<char> alive) : dispatcher_(dispatcher), alive_(std::move(alive)) {}
        Dispatcher* dispatcher_;
        std::weak_ptr<char> alive_;
    };
    Poster ForWorker() const { return Poster(dispatcher_, alive_); }

    // Runs `work` on a worker, then `then(result)` on the dispatcher's
    // thread. The result is moved across, owned by the step that carries it.
    // An empty worker: the thread could not be started and nothing will run.
    template <typename Work, typename Then>
    Worker OffThread(Work work, Then then) {
        return Worker::Start([post = ForWorker(), work = std::move(work), then = std::move(then)]() mutable {
            post([then = std::move(then), result = work()]() mutable { then(std::move(result)); });
        });
    }

    // Every step left for later so far is dropped.
    void Cancel() { alive_ = std::make_shared<char>(); }

private:
    static std::function<void()> guarded(std::weak_ptr<char> alive, std::function<void()> step);

    Dispatcher* dispatcher_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

} // namespace nb
