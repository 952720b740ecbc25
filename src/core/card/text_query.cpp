#include "core/card/text_query.h"

#include "core/card/query_run.h"

namespace nb {
namespace {
void store(CTextQuery::State& state, QueryResult result) {
    std::lock_guard g(state.lock);
    state.result = std::move(result);
}
} // namespace

Worker CTextQuery::StartThread() {
    store(*state_, {});
    startRun([state = state_, timing = timing_, command = command_, parse = parse_,
              report = report_, tag = reportTag_](TransactionLink& link) {
        std::string text;
        const Wake w = RunQuery(link, timing, command,
                                [&text, parse](const std::uint8_t* bytes, int n) { return parse(bytes, n, text); });
        if (w == Wake::Cancelled) return;
        const int status = QueryStatus(w);
        store(*state, {w == Wake::Data ? text : std::string(), status});
        link.done = 1;
        if (report != 0) PostMessage(link.owner, report, tag, status);
    });
    return std::move(worker_);
}

QueryResult CTextQuery::Result() const {
    std::lock_guard g(state_->lock);
    return state_->result;
}

} // namespace nb
