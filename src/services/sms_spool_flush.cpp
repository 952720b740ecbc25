/*
 * Moves spooled messages into the received table, or into quarantine when their text cannot be
 * decoded. FlushReceivedSpool passes the spool a callback; for a raw record it calls
 * ReadReceivedRecord, and for an entry kept as a row it takes the row as it is. Both kinds then
 * get a missing sender name filled in before they are added.
 */
#include "services/sms_spool_flush.h"

#include "services/history_rows.h"
#include "services/sms_record_parser.h"
#include "services/sms_spool_slot.h"
#include "services/sms_text.h"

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
    // Parsing may succeed and decoding still give no text; that record is quarantined as well,
    // with the sender and time already read.
    if (ParseSmsRecord(data, n, record, RecordEnd::Parameters).status == RecordStatus::Parsed)
        text = DecodeSmsText(record);
    else
        ReadSmsRecordFacts(data, n, record);
    // The record's own time wins; timeText serves only when the time stamp is blank.
    const std::string time = record.timeStamp[0] ? FormatSmsTime(record) : timeText;
    if (text) {
        out.decoded = true;
        out.row = MessageRow(SmsSender(record), *text, time);
    } else {
        out.quarantined = {{}, SmsSender(record), time, HexDigits(bytes)};
    }
    return out;
}

CSmsSpool::Result FlushReceivedSpool(long long freshSlot) {
    const std::string directory = SmsGetTable.Directory();
    CSmsQuarantine quarantine(directory);
    return CSmsSpool(directory).Flush([&](const CSmsSpool::Entry& entry) {
        ReceivedRecord received;
        if (entry.isRecord) {
            received = ReadReceivedRecord(entry.bytes, entry.timeText);
            // A successful quarantine counts as stored, so one undecodable message does not hold
            // up those behind it.
            if (!received.decoded) return quarantine.Add(received.quarantined) >= 0;
        } else {
            received.row = entry.row;
        }
        // Rows kept before their name was looked up get it now.
        ContactRecord& row = received.row;
        if (row.FirstName.empty()) row.FirstName = SenderName(row.MobilePhone);
        std::string key;
        // Only the record at freshSlot takes the plain add, where just 1 is success. For the
        // others 0 is success too.
        if (entry.isRecord && entry.offset == freshSlot) return SmsGetTable.AddRecord(row, key) == 1;
        return SmsGetTable.AddRecordOnce(row, key) >= 0;
    });
}

} // namespace nb
