#pragma once
// Moves what waits in the spool of received messages into the tables: each
// record decoded into sms_get with the sender's phone-book name, a record
// that cannot be decoded (refused, cut short, an unknown coding) into the
// quarantine, rows an earlier version kept as they are. Runs at start-up
// and after every read (on the store's worker), while no read is under way.
#include "core/store/sms_spool.h"
#include "core/store/sms_quarantine.h"

#include <string>

namespace nb {

// A record read just now, and the slot of the spool meant for it.
struct FreshRecord {
    long long slot = -1;
    std::string bytes;  // from its BEL; empty: none
};

struct ReceivedFlush {
    int stored = 0;
    int waiting = 0;   // entries the tables could not take; they stay in the spool
    bool lost = false; // the fresh record is neither in the spool nor in a table
};

// The spool beside SmsGetTable. A message sms_get holds already (same
// number, time and text) is not added again: it is one whose slot a kill or
// a failed rewrite left behind. The fresh record is the exception: its twin
// in the table is a second message of the same text. A fresh record the
// spool lost (a disk that failed, or a file replaced, after its slot was
// made) is stored straight from the read.
ReceivedFlush FlushReceivedSpool(const FreshRecord& fresh = {});

// The phone-book name stored beside a sender: a failing store finds none
// and never ends the program, for the message is not stored yet.
std::string SenderName(const std::string& number);

// What a record's bytes turn into; `timeText` stands in for a time stamp
// the record lacks.
struct ReceivedRecord {
    bool decoded = false;
    ContactRecord row;             // decoded: MobilePhone, Notes, SmsTime (FirstName left empty)
    QuarantinedRecord quarantined; // else
};
ReceivedRecord ReadReceivedRecord(const std::string& bytes, const std::string& timeText);

} // namespace nb
