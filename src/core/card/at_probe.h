#pragma once
// The "AT" liveness probe: 1 when the card answers OK within 2000 ms of
// the last chunk, 0 when it stays silent.
#include "core/card/at_command.h"
#include "core/platform/worker.h"

#include <atomic>
#include <chrono>
#include <memory>

namespace nb {

class CAtProbe : public CAtCommand {
public:
    static constexpr std::chrono::milliseconds kTimeout{2000};

    explicit CAtProbe(CModemPort& port = TheModemPort());

    // Does nothing: the probe is started by StartProbe.
    void Start() override {}
    // Clears the buffer and the result and queues a run; the caller waits
    // on the worker and reads result() once it has ended.
    Worker StartProbe();
    // 1 = the card answered "OK", 0 = no answer (also before the first run).
    int result() const { return result_->load(); }
    // One probe's exchange on `link`, wherever it runs; sets `result`.
    static void Run(TransactionLink& link, std::atomic<int>& result);

private:
    std::shared_ptr<std::atomic<int>> result_ = std::make_shared<std::atomic<int>>(0);
};

} // namespace nb
