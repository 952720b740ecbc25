#include "core/card/text_query.h"

#include "core/card/card_result.h"
#include "core/card/query_run.h"

namespace nb {
namespace {
void store(CTextQuery::State& state, std::optional<Result<std::string>> answer) {
    std::lock_guard g(state.lock);
    state.answer = std::move(answer);
}

// The status the windows read: 1 answered, -2 no answer in time, -1 the
// wait failed.
int statusOf(const Result<std::string>& answer) {
    if (answer) return 1;
    return FaultOf(answer.failure()) == CardFault::NoAnswer ? -2 : -1;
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
        nb::Result<std::string> answer = w == Wake::Data ? nb::Result<std::string>(std::move(text)) : WaitFailure(w);
        const int status = statusOf(answer);
        store(*state, std::move(answer));
        link.done = 1;
        if (report != 0) PostMessage(link.owner, report, tag, status);
    });
    return std::move(worker_);
}

std::optional<Result<std::string>> CTextQuery::Answer() const {
    std::lock_guard g(state_->lock);
    return state_->answer;
}

QueryResult CTextQuery::Result() const {
    const std::optional<nb::Result<std::string>> answer = Answer();
    if (!answer) return {};
    return {*answer ? answer->value() : std::string(), statusOf(*answer)};
}

} // namespace nb
