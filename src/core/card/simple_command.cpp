/*
 * Sends a command on a worker and takes an "OK" in the reply as success.
 */
#include "core/card/simple_command.h"

#include "core/card/at_command.h"
#include "core/card/query_run.h"

namespace nb {

CSimpleCommand::CSimpleCommand(CModemPort& port, TransactionTiming timing) : CTimedCommand(port, timing) {}

Worker CSimpleCommand::StartThread() {
    answer_->Clear();
    // The run holds its own copies and uses nothing of this object.
    startRun([answer = answer_, timing = timing_, command = command_](TransactionLink& link) {
        std::optional<Result<bool>> got =
            AskCard<bool>(link, timing, command, [](const std::uint8_t* bytes, int n) -> std::optional<bool> {
                if (FindTokenIn(bytes, n, "OK") < 0) return std::nullopt;
                return true;
            });
        // A cancelled run leaves the answer empty.
        if (!got) return;
        // Stored before done is set, so that whoever sees done finds the answer.
        answer->Set(std::move(got));
        link.done = 1;
    });
    return std::move(worker_);
}

} // namespace nb
