#pragma once
// "AT+CSQ?": the card's signal reading. The caller waits for the thread and
// then reads Result(); the worker keeps its result in shared state, so a
// caller that gives up and lets the thread go leaves nothing dangling.
#include "services/query_result.h"
#include "services/timed_command.h"

#include <memory>
#include <mutex>

namespace nb {

// Result of a status query, written by the worker, read by the owner.
struct QueryState {
    mutable std::mutex lock;
    QueryResult result;
    void Set(const QueryResult& r) { std::lock_guard g(lock); result = r; }
    QueryResult Get() const { std::lock_guard g(lock); return result; }
};

class CSignalQuery : public CTimedCommand {
public:
    static constexpr TransactionTiming kTiming{std::chrono::milliseconds(800)};
    explicit CSignalQuery(CModemPort& port = TheModemPort());

    void Start() override {}
    // Clears the result and starts a run; the returned worker is the
    // thread to wait for.
    Worker StartThread();
    QueryResult Result() const { return state_->Get(); }

private:
    std::shared_ptr<QueryState> state_ = std::make_shared<QueryState>();
};

} // namespace nb
