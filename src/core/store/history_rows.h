#pragma once
// The rows the call and message pages append to the history tables: the
// other party's number, its phone-book name and the time, each table with
// its own time form.
#include "core/store/db_table.h"

#include <cstdint>
#include <ctime>
#include <string>

namespace nb {

inline constexpr const char* kCallTimeFormat = "%y-%m-%d,%H:%M:%S";
inline constexpr const char* kSmsTimeFormat = "%Y-%m-%d,%H:%M";

// `when` in local time.
std::string LocalTimeText(const char* format, std::time_t when);

// phone_call: the dialled number at `when`; its name is the writer's to fill.
ContactRecord CallRow(const std::string& number, std::time_t when);
// A call's length as its row keeps it (the otherwise unused Notes):
// "%H:%M:%S", hours counted on past a day.
std::string CallDurationText(std::int64_t seconds);
// Stores the length of the call in the row `key` of `table`; false when the
// row is gone meanwhile, which is left gone.
Result<bool> RecordCallDuration(CDbTable& table, const std::string& key, std::int64_t seconds);

// sms_send and sms_get: the other party, the text and the time text.
ContactRecord MessageRow(const std::string& number, const std::string& text, const std::string& time);

} // namespace nb
