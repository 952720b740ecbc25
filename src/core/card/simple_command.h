#pragma once
// Sends one command and waits for "OK" (the start-up "AT+CTA=0", "AT+SCT=0").
#include "core/card/query_answer.h"
#include "core/card/timed_command.h"

#include <memory>
#include <optional>
#include <string>

namespace nb {

class CSimpleCommand : public CTimedCommand {
public:
    // pause: after the command is written, before the first wait.
    static constexpr TransactionTiming kTiming{std::chrono::milliseconds(2000), {},
                                               std::chrono::milliseconds(100)};
    explicit CSimpleCommand(CModemPort& port = TheModemPort(), TransactionTiming timing = kTiming);

    void SetCommand(std::string command) { command_ = std::move(command); }
    void Start() override {}
    Worker StartThread();
    // Read after the run has ended: "OK" came, or the card's fault; none
    // when the run was cancelled.
    std::optional<Result<bool>> Answer() const { return answer_->Get(); }
    // 1 when "OK" came, else 0.
    int ok() const {
        const std::optional<Result<bool>> answer = Answer();
        return answer && *answer ? 1 : 0;
    }

private:
    std::string command_;
    std::shared_ptr<QueryAnswer<bool>> answer_ = std::make_shared<QueryAnswer<bool>>();
};

} // namespace nb
