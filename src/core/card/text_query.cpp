/*
 * Runs one text query on the port's queue and keeps its outcome where both the caller and the run
 * can reach it. StartThread empties the shared answer, queues the run and hands over its worker;
 * the run stores what AskCard brings back, and Answer and Result read it from there.
 */
#include "core/card/text_query.h"

#include "core/card/card_result.h"
#include "core/card/query_run.h"

namespace nb {
namespace {
// The status the windows read: 1 answered, -2 no answer in time, -1 the
// wait failed.
int statusOf(const Result<std::string>& answer) {
    if (answer) return 1;
    return FaultOf(answer.failure()) == CardFault::NoAnswer ? -2 : -1;
}
} // namespace

Worker CTextQuery::StartThread() {
    answer_->Clear();
    startRun([answer = answer_, timing = timing_, command = command_, parse = parse_, report = report_,
              tag = reportTag_](TransactionLink& link) {
        std::optional<nb::Result<std::string>> got = AskCard<std::string>(
            link, timing, command, [parse](const std::uint8_t* bytes, int n) -> std::optional<std::string> {
                std::string text;
                if (!parse(bytes, n, text)) return std::nullopt;
                return text;
            });
        if (!got) return;
        // Read before got is moved away. The answer is stored before the message is posted, so its
        // handler finds it in place.
        const int status = statusOf(*got);
        answer->Set(std::move(got));
        link.done = 1;
        if (report != 0) PostMessage(link.owner, report, tag, status);
    });
    // Moved out, so the caller waits on this worker and not through WaitFor.
    return std::move(worker_);
}

std::optional<Result<std::string>> CTextQuery::Answer() const { return answer_->Get(); }

QueryResult CTextQuery::Result() const {
    // The nb:: is needed because the member Result hides the template of that name.
    const std::optional<nb::Result<std::string>> answer = Answer();
    if (!answer) return {};
    return {*answer ? answer->value() : std::string(), statusOf(*answer)};
}

} // namespace nb
