/*
 * Shapes calls and messages as ContactRecord rows: MobilePhone holds the number, SmsTime the time,
 * and Notes the message text or the call's duration. CallRow leaves Notes empty;
 * RecordCallDuration fills it once the row is stored and has a key.
 */
#include "core/store/history_rows.h"

#include <cstdio>

namespace nb {

std::string LocalTimeText(const char* format, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[40];
    // strftime gives 0 when the text does not fit, and the buffer's content is then unspecified.
    return std::strftime(text, sizeof text, format, &local) ? text : "";
}

ContactRecord CallRow(const std::string& number, std::time_t when) {
    ContactRecord row;
    row.MobilePhone = number;
    row.SmsTime = LocalTimeText(kCallTimeFormat, when);
    return row;
}

std::string CallDurationText(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    // 3725 seconds give "01:02:05"; hours do not wrap at 24.
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

Result<bool> RecordCallDuration(CDbTable& table, const std::string& key, std::int64_t seconds) {
    if (key.empty()) return false;
    auto found = table.Get(key);
    if (!found) return found.failure();
    if (!found.value()) return false;
    // The whole row is carried over because Update overwrites every written column.
    ContactRecord row = std::move(*found.value());
    row.Notes = CallDurationText(seconds);
    return table.Update(row);
}

ContactRecord MessageRow(const std::string& number, const std::string& text, const std::string& time) {
    ContactRecord row;
    row.MobilePhone = number;
    row.Notes = text;
    row.SmsTime = time;
    return row;
}

} // namespace nb
