#pragma once
// Reads the next stored message: "AT+FSET=204", "at+smsc?", "at+smsr".
// Posts UM_SMS_READ (an SmsReadEvent: started; the count; the record; no
// room in the spool, so the message was left on the card; a record that was
// refused), UM_TIMED_OUT or UM_WAIT_FAILED (message read) to the owner.
//
// The card drops the message it hands over, so before it is asked the
// reader makes room in the spool (sms_spool_slot.h) and puts the record's
// bytes there as they arrive; the owner flushes the spool once the read
// has ended.
//
// The last run's slot and bytes stay readable until the next run starts, so
// the owner can flush the spool after a read that ended early.
#include "core/card/sms_record.h"
#include "core/store/sms_spool_slot.h"
#include "core/card/timed_command.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

namespace nb {

class CSmsReader : public CTimedCommand {
public:
    // 10 s between chunks; a read that chatter keeps alive ends after 120 s.
    static constexpr TransactionTiming kTiming{std::chrono::milliseconds(10000),
                                               std::chrono::milliseconds(120000)};
    explicit CSmsReader(CModemPort& port = TheModemPort());

    // Count-only: stop after the count, never fetch.
    void SetCountOnly(int countOnly) { countOnly_ = countOnly; }
    // The spool file the record goes to (default: the one in the current folder).
    void SetSpoolFile(std::string path) { spoolFile_ = std::move(path); }
    void Start() override;

    int count() const { return state_->count.load(); }
    // The last record fetched or refused, as it came from its BEL, and the
    // slot of the spool that holds it.
    const std::string& recordBytes() const { return state_->bytes; }
    long long slot() const { return state_->slot; }

    struct State {
        std::atomic<int> count{0};
        std::string bytes;
        long long slot = -1;
    };

private:
    int countOnly_ = 0;
    std::string spoolFile_ = kSpoolFileName;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace nb
