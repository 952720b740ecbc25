#pragma once
// The store behind the message pages and the hub. A message read from the
// card goes through here into sms_get, by way of the spool so that none is
// lost, with the sender's phone-book name; a record that cannot be read goes
// to the quarantine. The rows of calls that rang here are written here too.
// Windows show what it returns and word its failures.
#include "core/card/sms_record.h"
#include "core/store/store_worker.h"
#include "core/store/sms_spool_flush.h"

#include <optional>
#include <string>

namespace nb {

// What became of a message just read.
struct ReadMessage {
    std::string number;
    std::string time;
    std::optional<std::string> text;  // none: a coding the program cannot read
    std::string name;                 // the sender's phone-book name (decoded only)
    ReceivedFlush stored;
};

class CMessageStore {
public:
    // Where a read puts a record before the card lets go of it.
    std::string SpoolFile() const;
    // A record the reader fetched; `fresh` is where it waits in the spool.
    // Marked as shown when `shown` (a page had it on the screen).
    ReadMessage Receive(const SmsRecord& record, const FreshRecord& fresh, bool shown) const;
    // A record the reader refused: the sender and the time as far as they
    // can be read, text none.
    ReadMessage Refuse(const FreshRecord& fresh) const;
    // What a read that ended early left in the spool.
    ReceivedFlush StoreKept(const FreshRecord& fresh) const;
    // The phone-book name stored beside a sender; none when the store fails.
    std::string SenderName(const std::string& number) const;

    // A call that rang here, answered (phone_recept_yes) or not
    // (phone_recept_no), handed to the store worker.
    RowTicket RecordCall(bool answered, const std::string& number, const std::string& name,
                         const std::string& time) const;
};

} // namespace nb
