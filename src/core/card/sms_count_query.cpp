/*
 * Runs one count query on a worker thread handed to the caller. The lambda holds the answer object
 * jointly with the query, so the result has a place to go even if the query is gone first.
 */
#include "core/card/sms_count_query.h"

#include "core/card/query_run.h"
#include "core/card/sms_replies.h"

namespace nb {

CSmsCountQuery::CSmsCountQuery(CModemPort& port) : CTimedCommand(port, kTiming) {}

Worker CSmsCountQuery::StartThread() {
    answer_->Clear();
    startRun([answer = answer_, timing = timing_](TransactionLink& link) {
        std::optional<Result<int>> got =
            AskCard<int>(link, timing, "AT+SMSC?", [](const std::uint8_t* bytes, int n) -> std::optional<int> {
                const auto m = ParseSmscAnswer(bytes, n);
                if (!m) return std::nullopt;
                return m->value;
            });
        // No result: the answer stays empty, which count() reports as 0.
        if (!got) return;
        answer->Set(std::move(got));
        link.done = 1;
    });
    return std::move(worker_);
}

int CSmsCountQuery::count() const {
    const std::optional<Result<int>> answer = Answer();
    if (!answer) return 0;
    return *answer ? answer->value() : -1;
}

} // namespace nb
