#pragma once
// The port's one line of transactions. Runs go in the order they were put
// in, one at a time, on one long-lived worker thread: a run holds the line
// from its start until its body returns (a cancel makes it return at its
// next wake), and only then does the next one start. A run cancelled while
// it waits for its turn never starts.
//
// A run that ended before the card gave the final result of every command
// it wrote (it timed out, or was cancelled) leaves that answer owed: the
// next run starts once it has come, or kLateReplyLimit after the run ended,
// so a late answer is not taken for the next command's.
#include "core/platform/worker.h"

#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

namespace nb {

class CModemPort;
struct TransactionLink;

class CommandQueue {
public:
    static constexpr std::chrono::milliseconds kLateReplyLimit{1000};
    using Body = std::function<void(TransactionLink&)>;

    explicit CommandQueue(CModemPort& port);
    // Cancels the run in progress and every waiting one, and ends the worker.
    ~CommandQueue();
    CommandQueue(const CommandQueue&) = delete;
    CommandQueue& operator=(const CommandQueue&) = delete;

    // Puts a run of `body` on `link` at the back of the line and marks the
    // link busy (done := 0); the body marks it done. The worker returned
    // ends once the run has ended or was dropped. The worker thread is
    // started with the first run; without one the run is dropped at once
    // (done := 1, and the worker returned is empty).
    Worker Submit(std::shared_ptr<TransactionLink> link, Body body);
    // Drops the runs of `link` still waiting for their turn: they end now,
    // without starting. (A cancelled link's runs are dropped anyway.)
    void Withdraw(const TransactionLink& link);
    // Hands `command` to the run holding the line if it takes other commands
    // (see TransactionLink::interject): 1 written, 0 the write failed, -1 not
    // taken (queue it as a run of its own).
    int Interject(std::string_view command);
    // Runs waiting, and the one in progress.
    int Pending() const;

private:
    struct Run {
        std::shared_ptr<TransactionLink> link;
        Body body;
        Worker::Completion completion;
    };
    void serve();
    // Between two runs: the rest the last one asked for, then the wait for
    // the port's count of final results to reach `resultsOwed`.
    void restAfter(int restMs, std::uint64_t resultsOwed);

    CModemPort& port_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Run> waiting_;
    std::shared_ptr<TransactionLink> current_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace nb
