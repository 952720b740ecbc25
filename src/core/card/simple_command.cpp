#include "core/card/simple_command.h"

#include "core/card/at_command.h"
#include "core/card/query_run.h"

namespace nb {

CSimpleCommand::CSimpleCommand(CModemPort& port, TransactionTiming timing) : CTimedCommand(port, timing) {}

Worker CSimpleCommand::StartThread() {
    ok_->store(0);
    startRun([ok = ok_, timing = timing_, command = command_](TransactionLink& link) {
        const Wake w = RunQuery(link, timing, command, [](const std::uint8_t* bytes, int n) {
            return FindTokenIn(bytes, n, "OK") >= 0;
        });
        if (w == Wake::Cancelled) return;
        ok->store(w == Wake::Data ? 1 : 0);
        link.done = 1;
    });
    return std::move(worker_);
}

} // namespace nb
