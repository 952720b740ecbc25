/*
 * Builds history rows from plain values, with the phone book asked for a name where a call row
 * needs one.
 */
#include "services/history_rows.h"

namespace nb {

std::string LocalTimeText(const char* format, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[40];
    // strftime returns 0 when the result does not fit the 40 bytes, which gives an empty text.
    return std::strftime(text, sizeof text, format, &local) ? text : "";
}

std::string NameForNumber(const std::string& number) {
    ContactRecord contact;
    if (number.empty() || ContactsTable.FindByNumber(number, contact) != 1) return {};
    return ContactName(contact);
}

ContactRecord CallRow(const std::string& number, std::time_t when) {
    ContactRecord row;
    row.MobilePhone = number;
    row.FirstName = NameForNumber(number);
    row.SmsTime = LocalTimeText(kCallTimeFormat, when);
    return row;
}

// FirstName stays empty here; CSmsSendPage::StoreSent fills it in itself.
ContactRecord MessageRow(const std::string& number, const std::string& text, const std::string& time) {
    ContactRecord row;
    row.MobilePhone = number;
    row.Notes = text;
    row.SmsTime = time;
    return row;
}

} // namespace nb
