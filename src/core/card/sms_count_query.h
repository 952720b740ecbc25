#pragma once
// "AT+SMSC?": the number of stored messages, or -1 when no answer came.
#include "core/card/timed_command.h"

#include <atomic>
#include <memory>

namespace nb {

class CSmsCountQuery : public CTimedCommand {
public:
    static constexpr TransactionTiming kTiming{std::chrono::milliseconds(2000)};
    explicit CSmsCountQuery(CModemPort& port = TheModemPort());

    void Start() override {}
    Worker StartThread();
    // Read after the run has ended.
    int count() const { return count_->load(); }

private:
    std::shared_ptr<std::atomic<int>> count_ = std::make_shared<std::atomic<int>>(0);
};

} // namespace nb
