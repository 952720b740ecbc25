/*
 * Runs one lock query on a worker thread and leaves text and status in shared state. The old
 * result is cleared before the run starts.
 */
#include "services/ruim_lock_query.h"

#include "services/query_run.h"
#include "services/status_replies.h"

namespace nb {

CRuimLockQuery::CRuimLockQuery(CModemPort& port) : CTimedCommand(port, kTiming) {}

Worker CRuimLockQuery::StartThread() {
    state_->Set({});
    startRun([state = state_, timing = timing_](TransactionLink& link) {
        std::string text;
        const Wake w = RunQuery(link, timing, "AT+RLOCK?", [&text](const std::uint8_t* bytes, int n) {
            return ParseRlockAnswer(bytes, n, text);
        });
        // A cancelled run leaves the result cleared and done unset.
        if (w == Wake::Cancelled) return;
        // Stored before done is set, so an owner that sees done finds the result.
        state->Set({w == Wake::Data ? text : std::string(), QueryStatus(w)});
        link.done = 1;
    });
    return std::move(worker_);
}

} // namespace nb
