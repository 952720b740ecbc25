#pragma once
// A status query answered by a text: one command, one parser. The caller
// waits for the run, or for the report message it asked for, and then
// reads Answer() or Result() (query_answer.h).
#include "core/card/query_answer.h"
#include "core/card/query_result.h"
#include "core/card/timed_command.h"
#include "core/platform/result.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace nb {

class CTextQuery : public CTimedCommand {
public:
    using Parser = bool (*)(const std::uint8_t* bytes, int n, std::string& text);

    void Start() override {}
    // Clears the result and queues a run; the returned worker is the run
    // to wait for.
    Worker StartThread();
    // The last run's answer: the text, or the card's failure (card_result.h);
    // none while a run is on, or when it was cancelled.
    std::optional<nb::Result<std::string>> Answer() const;
    // Answer() as the windows read it.
    QueryResult Result() const;
    // Posts `msg` (tag, status) to the owner when a run ends; a cancelled
    // run posts nothing. 0: no report.
    void ReportTo(UINT msg, WPARAM tag) {
        report_ = msg;
        reportTag_ = tag;
    }


protected:
    CTextQuery(CModemPort& port, TransactionTiming timing, std::string_view command, Parser parse)
        : CTimedCommand(port, timing), command_(command), parse_(parse) {}

private:
    std::string_view command_;
    Parser parse_;
    UINT report_ = 0;
    WPARAM reportTag_ = 0;
    std::shared_ptr<QueryAnswer<std::string>> answer_ = std::make_shared<QueryAnswer<std::string>>();
};

} // namespace nb
