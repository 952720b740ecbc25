#include "services/signal_query.h"

#include "services/query_run.h"
#include "services/status_replies.h"

namespace nb {

CSignalQuery::CSignalQuery(CModemPort& port) : CTimedCommand(port, kTiming) {}

Worker CSignalQuery::StartThread() {
    state_->Set({});
    startRun([state = state_, timing = timing_](TransactionLink& link) {
        std::string value;
        const Wake w = RunQuery(link, timing, "AT+CSQ?", [&value](const std::uint8_t* bytes, int n) {
            return ParseCsqAnswer(bytes, n, value);
        });
        if (w == Wake::Cancelled) return;
        state->Set({w == Wake::Data ? value : std::string(), QueryStatus(w)});
        link.done = 1;
    });
    return std::move(worker_);
}

} // namespace nb
