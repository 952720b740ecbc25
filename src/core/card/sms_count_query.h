#pragma once
// "AT+SMSC?": the number of stored messages, or -1 when no answer came.
#include "core/card/query_answer.h"
#include "core/card/timed_command.h"

#include <memory>
#include <optional>

namespace nb {

class CSmsCountQuery : public CTimedCommand {
public:
    static constexpr TransactionTiming kTiming{std::chrono::milliseconds(2000)};
    explicit CSmsCountQuery(CModemPort& port = TheModemPort());

    void Start() override {}
    Worker StartThread();
    // Read after the run has ended: the count, or the card's fault; none
    // when the run was cancelled.
    std::optional<Result<int>> Answer() const { return answer_->Get(); }
    // Answer() as a number: -1 for a fault, 0 for none.
    int count() const;

private:
    std::shared_ptr<QueryAnswer<int>> answer_ = std::make_shared<QueryAnswer<int>>();
};

} // namespace nb
