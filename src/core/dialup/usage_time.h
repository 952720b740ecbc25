#pragma once
// Times of the usage records as the local wall clock reads them: seconds
// counted from 1970-01-01 00:00 of that clock, with no time zone, so every
// day is 86400 of them and days are cut at the local midnight.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace nb {

using CivilSeconds = std::int64_t;
inline constexpr CivilSeconds kSecondsPerDay = 86400;

struct CivilDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    bool operator==(const CivilDate&) const = default;
};

std::int64_t DaysFromCivil(const CivilDate& date);
CivilDate CivilFromDays(std::int64_t days);
CivilSeconds StartOfDate(const CivilDate& date);
CivilDate DateOf(CivilSeconds t);
int DaysInMonth(int year, int month);

// "%Y:%m:%d,%H:%M:%S"; nothing for any other text or an impossible date.
std::optional<CivilSeconds> ParseRecordTime(std::string_view text);
// The local wall clock at `t`.
CivilSeconds LocalCivilTime(std::time_t t);
// "YYYY-MM-DD".
std::string DateText(const CivilDate& date);

} // namespace nb
