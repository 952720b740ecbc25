#pragma once
// The rows the call and message pages append to the history tables: the
// other party's number, its phone-book name and the time, each table with
// its own time form.
#include "storage/db_table.h"

#include <ctime>
#include <string>

namespace nb {

inline constexpr const char* kCallTimeFormat = "%y-%m-%d,%H:%M:%S";
inline constexpr const char* kSmsTimeFormat = "%Y-%m-%d,%H:%M";

// `when` in local time.
std::string LocalTimeText(const char* format, std::time_t when);

// The phone-book name stored beside a number; empty for an empty number or
// one the phone book does not know.
std::string NameForNumber(const std::string& number);

// phone_call: the dialled number at `when`.
ContactRecord CallRow(const std::string& number, std::time_t when);
// sms_send and sms_get: the other party, the text and the time text.
ContactRecord MessageRow(const std::string& number, const std::string& text, const std::string& time);

} // namespace nb
