/*
 * Serializes transactions on one worker thread, which the first Submit creates. A run moves from
 * waiting_ to current_ in a single locked step, its body then works without the lock, and
 * restAfter lets the line settle before the next run is taken. lock_ guards waiting_, current_ and
 * stopping_; completions are finished outside it, so whoever waits on one can call back into the
 * queue.
 */
#include "core/card/command_queue.h"

#include "core/card/at_command.h"
#include "core/card/modem_port.h"

#include <algorithm>
#include <iterator>
#include <pthread.h>
#include <system_error>

namespace nb {
namespace {
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
// How often a wait for an owed answer looks at whether the queue is ending.
constexpr milliseconds kOwedWaitStep{50};
} // namespace

CommandQueue::CommandQueue(CModemPort& port) : port_(port) {}

CommandQueue::~CommandQueue() {
    std::deque<Run> dropped;
    {
        std::lock_guard g(lock_);
        stopping_ = true;
        if (current_) {
            // The flag is set before the event, so the body finds itself cancelled when it wakes.
            current_->done = 1;
            current_->event.Set();
        }
        dropped.swap(waiting_);
    }
    wake_.notify_all();
    for (Run& run : dropped) {
        run.link->done = 1;
        run.completion.Finish();
    }
    if (thread_.joinable()) thread_.join();
}

Worker CommandQueue::Submit(std::shared_ptr<TransactionLink> link, Body body) {
    // Cleared before the worker can see the run; a cancel that comes after Submit is therefore not
    // overwritten.
    link->done = 0;
    Run run{std::move(link), std::move(body), {}};
    Worker worker = Worker::Queued(run.completion);
    {
        std::lock_guard g(lock_);
        if (!stopping_ && !thread_.joinable()) {
            try {
                thread_ = std::thread(&CommandQueue::serve, this);
            } catch (const std::system_error&) {
                run.link->done = 1;
                return Worker{};
            }
        }
        if (!stopping_) {
            waiting_.push_back(std::move(run));
            wake_.notify_one();
            return worker;
        }
    }
    run.link->done = 1;
    run.completion.Finish();
    return worker;
}

void CommandQueue::Withdraw(const TransactionLink& link) {
    std::deque<Run> dropped;
    {
        std::lock_guard g(lock_);
        // Stable, so the runs of other links keep their turn.
        auto keep = std::stable_partition(waiting_.begin(), waiting_.end(),
                                          [&](const Run& run) { return run.link.get() != &link; });
        std::move(keep, waiting_.end(), std::back_inserter(dropped));
        waiting_.erase(keep, waiting_.end());
    }
    for (Run& run : dropped) {
        run.link.reset();
        run.completion.Finish();
    }
}

int CommandQueue::Interject(std::string_view command) {
    std::shared_ptr<TransactionLink> link;
    {
        std::lock_guard g(lock_);
        // The copied pointer keeps the link alive after the lock is released, even if its run ends
        // meanwhile.
        link = current_;
    }
    if (!link || !link->interject) return -1;
    return link->interject(*link, command);
}

int CommandQueue::Pending() const {
    std::lock_guard g(lock_);
    return static_cast<int>(waiting_.size()) + (current_ ? 1 : 0);
}

void CommandQueue::serve() {
    pthread_setname_np(pthread_self(), "PortQueue");
    RaiseCurrentThreadPriority();
    for (;;) {
        Run run;
        bool cancelled = false;
        {
            std::unique_lock g(lock_);
            wake_.wait(g, [this] { return stopping_ || !waiting_.empty(); });
            if (stopping_) return;
            run = std::move(waiting_.front());
            waiting_.pop_front();
            // Cancelled while it waited: it never takes the line.
            cancelled = run.link->done.load() != 0;
            if (!cancelled) current_ = run.link;
        }
        if (cancelled) {
            run.link.reset();
            run.completion.Finish();
            continue;
        }
        // Read before the body writes anything. If the count is 5 here and the body wrote 2
        // commands, the line is settled once the count reaches 7.
        const std::uint64_t resultsBefore = port_.FinalResults();
        run.link->TakeLine();
        run.body(*run.link);
        const int written = run.link->LeaveLine();
        // Taken and reset together, so the rest does not carry over to the link's next run.
        const int restMs = run.link->restMs.exchange(0);
        {
            std::lock_guard g(lock_);
            // From here Interject returns -1, also while the line rests.
            current_.reset();
        }
        // The owner may start its next run on the same link once this ends.
        run.link.reset();
        // Destroys what the body captured before the owner learns that the run has ended.
        run.body = nullptr;
        run.completion.Finish();
        restAfter(restMs, resultsBefore + static_cast<std::uint64_t>(std::max(written, 0)));
    }
}

void CommandQueue::restAfter(int restMs, std::uint64_t resultsOwed) {
    const auto end = Clock::now() + milliseconds(restMs);
    // Fixed before the rest begins, so both share the limit: after a rest of 300 ms, at most 700
    // ms remain for owed answers.
    const auto owedUntil = Clock::now() + kLateReplyLimit;
    std::unique_lock g(lock_);
    if (restMs > 0 && wake_.wait_until(g, end, [this] { return stopping_; })) return;
    while (!stopping_ && port_.IsOpen() && port_.FinalResults() < resultsOwed) {
        // Rounded up, so a last fraction of a millisecond still gets a wait instead of counting as
        // zero.
        const auto left = std::chrono::ceil<milliseconds>(owedUntil - Clock::now());
        if (left.count() <= 0) return;
        // Released for the wait, so that Submit, Interject and the destructor are not held up. The
        // port's wait does not listen to wake_, hence the short steps, with stopping_ checked
        // again after each.
        g.unlock();
        port_.WaitForFinalResults(resultsOwed, std::min(left, kOwedWaitStep));
        g.lock();
    }
}

} // namespace nb
