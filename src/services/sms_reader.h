#pragma once
// Reads the next stored message: "AT+FSET=204", "at+smsc?", "at+smsr".
// Posts UM_SMS_READ (100 started; 2 with the count; 3 with the address of
// the record), UM_TIMED_OUT (2) or UM_WAIT_FAILED (2) to the owner.
//
// The record posted with wParam 3 lives in state shared with the worker and
// stays unchanged until the next run fetches another one, so the owner
// reads it before it starts the reader again.
#include "services/sms_record.h"
#include "services/timed_command.h"

#include <atomic>
#include <memory>

namespace nb {

class CSmsReader : public CTimedCommand {
public:
    // 10 s between chunks; a read that chatter keeps alive ends after 120 s.
    static constexpr TransactionTiming kTiming{std::chrono::milliseconds(10000),
                                               std::chrono::milliseconds(120000)};
    explicit CSmsReader(CModemPort& port = TheModemPort());

    // Count-only: stop after the count, never fetch.
    void SetCountOnly(int countOnly) { countOnly_ = countOnly; }
    void Start() override;

    int count() const { return state_->count.load(); }
    const SmsRecord& record() const { return state_->record; }

    struct State {
        std::atomic<int> count{0};
        SmsRecord record;
    };

private:
    int countOnly_ = 0;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace nb
