/*
 * Turns card records into what the windows show and passes them on to the spool flush, the shown
 * marks and the store worker. The class holds no state; what it adds is the order of these steps.
 */
#include "core/store/message_store.h"

#include "core/card/sms_text.h"
#include "core/store/db_table.h"
#include "core/store/history_rows.h"
#include "core/store/unread_marks.h"

namespace nb {

std::string CMessageStore::SpoolFile() const { return CSmsSpool(SmsGetTable.Directory()).Path(); }

ReadMessage CMessageStore::Receive(const SmsRecord& record, const FreshRecord& fresh, bool shown) const {
    ReadMessage read{SmsSender(record), FormatSmsTime(record), DecodeSmsText(record), {}, {}};
    // A text that cannot be decoded leaves the name empty, yet the record is still flushed below.
    if (read.text) read.name = nb::SenderName(read.number);
    read.stored = StoreKept(fresh);
    // Comes after the flush, and needs a decoded text to dereference.
    if (read.text && shown) MarkShown(SmsGetTable.FilePath(), read.number, *read.text);
    return read;
}

ReadMessage CMessageStore::Refuse(const FreshRecord& fresh) const {
    const ReceivedRecord kept = ReadReceivedRecord(fresh.bytes, {});
    return {kept.quarantined.number, kept.quarantined.time, std::nullopt, {}, StoreKept(fresh)};
}

ReceivedFlush CMessageStore::StoreKept(const FreshRecord& fresh) const { return FlushReceivedSpool(fresh); }

std::string CMessageStore::SenderName(const std::string& number) const { return nb::SenderName(number); }

RowTicket CMessageStore::RecordCall(bool answered, const std::string& number, const std::string& name,
                                    const std::string& time) const {
    ContactRecord row;
    row.MobilePhone = number;
    row.FirstName = name;
    row.SmsTime = time;
    // The ticket names the row; it does not say that the row is written.
    return StoreWorker().Append(answered ? PhoneReceptYesTable : PhoneReceptNoTable, std::move(row));
}

} // namespace nb
