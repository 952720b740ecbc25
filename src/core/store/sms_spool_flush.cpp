/*
 * Turns spool entries into rows of the received table or the quarantine. FlushReceivedSpool first
 * checks that the spool holds the fresh record, then has CSmsSpool::Flush pass the entries to
 * storeEntry, whose result decides whether an entry leaves the file. ReadReceivedRecord does the
 * decoding. Spool and quarantine both use the directory of SmsGetTable.
 */
#include "core/store/sms_spool_flush.h"

#include "core/store/history_rows.h"
#include "core/card/sms_record_parser.h"
#include "core/store/sms_spool_slot.h"
#include "core/card/sms_text.h"

namespace nb {

std::string SenderName(const std::string& number) {
    ContactRecord contact;
    if (number.empty() || ContactsTable.LookUpNumber(number, contact) != 1) return {};
    return ContactName(contact);
}

ReceivedRecord ReadReceivedRecord(const std::string& bytes, const std::string& timeText) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const int n = static_cast<int>(bytes.size());
    ReceivedRecord out;
    SmsRecord record;
    std::optional<std::string> text;
    if (ParseSmsRecord(data, n, record, RecordEnd::Parameters).status == RecordStatus::Parsed)
        text = DecodeSmsText(record);
    else
        ReadSmsRecordFacts(data, n, record);
    const std::string time = record.timeStamp[0] ? FormatSmsTime(record) : timeText;
    // Without a text, whether the parse or only the decoding failed, the record goes to the
    // quarantine with the facts that could be read.
    if (text) {
        out.decoded = true;
        out.row = MessageRow(SmsSender(record), *text, time);
    } else {
        out.quarantined = {{}, SmsSender(record), time, HexDigits(bytes)};
    }
    return out;
}

namespace {

// Stores one entry: a decoded record or a kept row in sms_get (once, unless
// `fresh`), any other record in the quarantine.
bool storeEntry(const CSmsSpool::Entry& entry, bool fresh, CSmsQuarantine& quarantine) {
    ReceivedRecord received;
    if (entry.isRecord) {
        received = ReadReceivedRecord(entry.bytes, entry.timeText);
        // Add gives 0 when the same bytes are kept already; that counts as stored too, else the
        // entry would wait forever.
        if (!received.decoded) return quarantine.Add(received.quarantined) >= 0;
    } else {
        received.row = entry.row;
    }
    // Rows kept before their name was looked up get it now.
    ContactRecord& row = received.row;
    if (row.FirstName.empty()) row.FirstName = SenderName(row.MobilePhone);
    std::string key;
    if (fresh) return SmsGetTable.AddRecord(row, key) == 1;
    return SmsGetTable.AddRecordOnce(row, key) >= 0;
}

// The slot must begin with all the fresh bytes: one that holds fewer does not match, one that
// holds more does.
bool holds(const CSmsSpool& spool, const FreshRecord& fresh) {
    for (const CSmsSpool::Entry& e : spool.Waiting())
        if (e.isRecord && e.offset == fresh.slot && e.bytes.compare(0, fresh.bytes.size(), fresh.bytes) == 0)
            return true;
    return false;
}

} // namespace

ReceivedFlush FlushReceivedSpool(const FreshRecord& fresh) {
    const std::string directory = SmsGetTable.Directory();
    CSmsQuarantine quarantine(directory);
    CSmsSpool spool(directory);
    // Has to be asked before Flush, which takes stored entries out of the file; asked later, a
    // stored record would look lost and be added twice.
    const bool lostBySpool = !fresh.bytes.empty() && !holds(spool, fresh);
    const CSmsSpool::Result result = spool.Flush([&](const CSmsSpool::Entry& entry) {
        return storeEntry(entry, entry.isRecord && entry.offset == fresh.slot, quarantine);
    });
    ReceivedFlush out{result.stored, result.waiting, false};
    if (lostBySpool) {
        CSmsSpool::Entry entry;
        entry.isRecord = true;
        entry.bytes = fresh.bytes;
        entry.timeText = LocalTimeText(kSmsTimeFormat, std::time(nullptr));
        if (storeEntry(entry, true, quarantine)) ++out.stored;
        else out.lost = true;
    }
    return out;
}

} // namespace nb
