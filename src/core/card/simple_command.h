#pragma once
// Sends one command and waits for "OK" (the start-up "AT+CTA=0", "AT+SCT=0").
#include "core/card/timed_command.h"

#include <atomic>
#include <memory>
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
    // 1 when "OK" came, read after the run has ended.
    int ok() const { return ok_->load(); }

private:
    std::string command_;
    std::shared_ptr<std::atomic<int>> ok_ = std::make_shared<std::atomic<int>>(0);
};

} // namespace nb
