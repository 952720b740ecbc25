#include "core/store/stored_time.h"

#include <cctype>

namespace nb {
namespace {

// Exactly `digits` digits at `at`, moving past them.
std::optional<int> number(const std::string& s, std::size_t& at, std::size_t digits) {
    if (at + digits > s.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[at + i]);
        if (!std::isdigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    at += digits;
    return value;
}

bool take(const std::string& s, std::size_t& at, char c) {
    if (at >= s.size() || s[at] != c) return false;
    ++at;
    return true;
}

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

bool possible(const StoredTime& t) {
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (t.month < 1 || t.month > 12 || t.day < 1) return false;
    if (t.day > kDays[t.month - 1] || (t.month == 2 && t.day == 29 && !leapYear(t.year))) return false;
    return t.hour < 24 && t.minute < 60 && t.second < 60;
}

} // namespace

std::optional<StoredTime> ParseStoredTime(const std::string& text) {
    std::size_t at = 0;
    // The year's width tells the form: "26-" for calls, "2026-" or "2026:".
    const bool shortYear = text.size() > 2 && text[2] == '-';
    const auto year = number(text, at, shortYear ? 2 : 4);
    if (!year || at >= text.size()) return std::nullopt;
    const char dateSeparator = text[at];
    if (dateSeparator != '-' && dateSeparator != ':') return std::nullopt;
    StoredTime t;
    t.year = shortYear ? 2000 + *year : *year;
    const bool withSeconds = shortYear || dateSeparator == ':';
    std::optional<int> month, day, hour, minute, second{0};
    if (!take(text, at, dateSeparator) || !(month = number(text, at, 2)) || !take(text, at, dateSeparator) ||
        !(day = number(text, at, 2)) || !take(text, at, ',') || !(hour = number(text, at, 2)) ||
        !take(text, at, ':') || !(minute = number(text, at, 2)))
        return std::nullopt;
    if (withSeconds && (!take(text, at, ':') || !(second = number(text, at, 2)))) return std::nullopt;
    if (at != text.size()) return std::nullopt;
    t.month = *month;
    t.day = *day;
    t.hour = *hour;
    t.minute = *minute;
    t.second = *second;
    if (!possible(t)) return std::nullopt;
    return t;
}

} // namespace nb
