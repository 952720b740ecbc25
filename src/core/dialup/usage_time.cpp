/*
 * Converts between wall-clock seconds, calendar dates and their texts. Dates pass through a day
 * number counted from 1970-01-01: StartOfDate multiplies it by the length of a day, and DateOf
 * divides it back out. ParseRecordTime and LocalCivilTime both build on StartOfDate, so recorded
 * times and the present time can be compared directly.
 */
#include "core/dialup/usage_time.h"

#include <cstdio>

namespace nb {
namespace {

// Rounds down where plain division rounds towards zero. For -1 / 86400 the quotient is 0, the
// remainder is not zero and the signs differ, giving -1: the second before 1970 belongs to the day
// before.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Exactly `count` decimal digits from text[at].
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

// Howard Hinnant's days-from-civil over the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(const CivilDate& d) {
    // Years are counted from March, which puts the leap day at the end; January and February
    // belong to the year before.
    const std::int64_t y = d.year - (d.month <= 2 ? 1 : 0);
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (d.month + 9) % 12;
    // March is month 0, and the fraction gives the days before a month: 31 for April (mp 1), 61
    // for May (mp 2).
    const std::int64_t doy = (153 * mp + 2) / 5 + d.day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, era 4 contributes 584388 and doe is 135080; their sum is 719468, so the
    // result is 0.
    return era * 146097 + doe - 719468;
}

CivilDate CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on an era's final day:
    // doe 146096 gives 145999 / 365 = 399, where 146000 would give year 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

CivilSeconds StartOfDate(const CivilDate& date) { return DaysFromCivil(date) * kSecondsPerDay; }

CivilDate DateOf(CivilSeconds t) { return CivilFromDays(floorDiv(t, kSecondsPerDay)); }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && isLeap(year)) return 29;
    return kDays[(month - 1) % 12];
}

std::optional<CivilSeconds> ParseRecordTime(std::string_view text) {
    // YYYY:MM:DD,HH:MM:SS
    if (text.size() != 19 || text[4] != ':' || text[7] != ':' || text[10] != ',' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    const auto y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2);
    const auto h = digits(text, 11, 2), mi = digits(text, 14, 2), s = digits(text, 17, 2);
    if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
    // The month is checked before DaysInMonth uses it as an index. Second 60 is accepted and
    // counts as the first second of the next minute.
    if (*mo < 1 || *mo > 12 || *d < 1 || *d > DaysInMonth(*y, *mo) || *h > 23 || *mi > 59 || *s > 60)
        return std::nullopt;
    return StartOfDate({*y, *mo, *d}) + *h * 3600 + *mi * 60 + *s;
}

CivilSeconds LocalCivilTime(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return StartOfDate({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}) + local.tm_hour * 3600 +
           local.tm_min * 60 + local.tm_sec;
}

std::string DateText(const CivilDate& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

} // namespace nb
