#pragma once
// Base of the transactions that run on the port's command queue with a time
// limit.
#include "core/card/at_command.h"
#include "core/platform/worker.h"
#include "core/card/transaction_timing.h"

namespace nb {

class CTimedCommand : public CAtCommand {
public:
    void SetTiming(const TransactionTiming& timing) { timing_ = timing; }
    const TransactionTiming& timing() const { return timing_; }
    // Waits for the run that Start() began; true when it has ended. (Queries
    // started by StartThread hand their run's worker to the caller instead.)
    bool WaitFor(std::chrono::milliseconds limit) { return worker_.WaitFor(limit); }

protected:
    CTimedCommand(CModemPort& port, TransactionTiming defaults)
        : CAtCommand(port), timing_(defaults) {}
    // Puts a run of `body` on the port's queue (done := 0 until it ends).
    // Bodies capture their state by value, never `this`.
    void startRun(std::function<void(TransactionLink&)> body);

    TransactionTiming timing_;
    Worker worker_;
};

} // namespace nb
