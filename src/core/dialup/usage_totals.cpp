/*
 * Turns stored rows into intervals and adds up what falls within a period. UsageIntervals does the
 * reading once; the day, week and cycle figures then all come from UsageBetween, which splits a
 * row at a period's edges. CycleUsageOf puts the carrier's figure in place of the recorded bytes
 * up to its time, and SummariseUsage gathers the results. The functions keep no state between
 * calls.
 */
#include "core/dialup/usage_totals.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace nb {
namespace {

// A byte count as the recorder writes it: decimal digits of a signed 32-bit
// value. Anything else, and a negative count, is 0.
std::int64_t byteCount(const std::string& text) {
    // Ten digits at most keep strtoll far from overflow; the check below then turns 2147483648 and
    // above into 0.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return v <= std::numeric_limits<std::int32_t>::max() ? v : 0;
}

// The part of `bytes` spread evenly over [start, end) that lies before t;
// adjacent periods add up to the whole exactly.
std::int64_t shareBefore(const UsageInterval& r, std::int64_t bytes, CivilSeconds t) {
    // Needs end after start, or the division is by zero; UsageBetween handles empty rows first.
    // With 100 bytes over 3 s cut after 1 s, the shares are 33 and 100 - 33 = 67, so rounding
    // loses nothing. The product is taken in 128 bits so that it cannot overflow.
    const CivilSeconds clamped = std::clamp(t, r.start, r.end);
    return static_cast<std::int64_t>(static_cast<__int128>(bytes) * (clamped - r.start) / (r.end - r.start));
}

CivilDate cycleStartIn(int year, int month, int startDay) {
    return {year, month, std::min(startDay, DaysInMonth(year, month))};
}

// Takes the plan's start day because d.day may have been shortened: with start day 31, February 28
// must lead to March 31, not March 28.
CivilDate monthAfter(const CivilDate& d, int startDay) {
    return d.month == 12 ? cycleStartIn(d.year + 1, 1, startDay) : cycleStartIn(d.year, d.month + 1, startDay);
}

CivilDate monthBefore(const CivilDate& d, int startDay) {
    return d.month == 1 ? cycleStartIn(d.year - 1, 12, startDay) : cycleStartIn(d.year, d.month - 1, startDay);
}

} // namespace

UsageAmount& UsageAmount::operator+=(const UsageAmount& o) {
    sent += o.sent;
    received += o.received;
    seconds += o.seconds;
    return *this;
}

std::vector<UsageInterval> UsageIntervals(const std::vector<NetTimeRow>& rows) {
    std::vector<UsageInterval> out;
    out.reserve(rows.size());
    for (const NetTimeRow& row : rows) {
        const auto start = ParseRecordTime(row.start_time);
        const auto end = ParseRecordTime(row.end_time);
        if (!start) continue;
        // An end that is unreadable or before the start becomes the start, leaving a row of no
        // length that still carries its bytes.
        out.push_back({*start, end ? std::max(*end, *start) : *start, byteCount(row.data_send), byteCount(row.data_get)});
    }
    return out;
}

UsageAmount UsageBetween(const std::vector<UsageInterval>& rows, const UsagePeriod& p) {
    UsageAmount sum;
    for (const UsageInterval& r : rows) {
        // A row of no length has nothing to divide, so its bytes go whole to the period holding
        // its start. The half-open test keeps adjacent periods from both counting it.
        if (r.end == r.start) {
            if (r.start >= p.from && r.start < p.to) sum += {r.sent, r.received, 0};
            continue;
        }
        const CivilSeconds from = std::max(r.start, p.from);
        const CivilSeconds to = std::min(r.end, p.to);
        if (from >= to) continue;
        sum.sent += shareBefore(r, r.sent, to) - shareBefore(r, r.sent, from);
        sum.received += shareBefore(r, r.received, to) - shareBefore(r, r.received, from);
        sum.seconds += to - from;
    }
    return sum;
}

UsagePeriod DayPeriod(CivilSeconds t) {
    const CivilSeconds from = StartOfDate(DateOf(t));
    return {from, from + kSecondsPerDay};
}

UsagePeriod WeekPeriod(CivilSeconds t) {
    // Adding 3 makes Monday 0, so day 0 gives 3. Day -4, a Sunday, gives -1, which the +7 turns
    // into 6.
    const std::int64_t days = DaysFromCivil(DateOf(t));
    // Day 0 (1970-01-01) was a Thursday.
    const std::int64_t sinceMonday = ((days + 3) % 7 + 7) % 7;
    const CivilSeconds from = (days - sinceMonday) * kSecondsPerDay;
    return {from, from + 7 * kSecondsPerDay};
}

UsagePeriod CyclePeriod(CivilSeconds t, int startDay) {
    startDay = std::clamp(startDay, 1, kMaxCycleStartDay);
    const CivilDate today = DateOf(t);
    CivilDate first = cycleStartIn(today.year, today.month, startDay);
    // Before this month's start day the cycle began last month. With start day 31, 2023-03-15 lies
    // before March 31, so the cycle runs from February 28 up to March 31.
    if (today.day < first.day) first = monthBefore(first, startDay);
    return {StartOfDate(first), StartOfDate(monthAfter(first, startDay))};
}

CycleUsage CycleUsageOf(const std::vector<UsageInterval>& rows, const UsagePeriod& cycle,
                        const std::vector<CarrierFigure>& figures) {
    CycleUsage c;
    c.period = cycle;
    c.recorded = UsageBetween(rows, cycle);
    c.countedBytes = c.recorded.Bytes();
    // If several figures name the same cycle, the last in the list wins.
    for (const CarrierFigure& f : figures)
        if (f.cycle == cycle.First()) c.carrier = f;
    if (c.carrier) {
        // Recorded bytes count only from asOf on, since the carrier's figure covers what came
        // before. A figure typed in after the cycle's end stands alone, and one dated before its
        // start adds the whole cycle's records.
        const CivilSeconds after = std::max(c.carrier->asOf, cycle.from);
        c.countedBytes = std::max<std::int64_t>(c.carrier->bytes, 0);
        if (after < cycle.to) c.countedBytes += UsageBetween(rows, {after, cycle.to}).Bytes();
    }
    return c;
}

UsageSummary SummariseUsage(const std::vector<UsageInterval>& rows, CivilSeconds now, int startDay,
                            const std::vector<CarrierFigure>& figures, int previousCycles) {
    UsageSummary s;
    s.today = UsageBetween(rows, DayPeriod(now));
    s.week = UsageBetween(rows, WeekPeriod(now));
    s.cycle = CycleUsageOf(rows, CyclePeriod(now, startDay), figures);
    for (CivilSeconds day = s.cycle.period.from; day < s.cycle.period.to; day += kSecondsPerDay)
        s.days.push_back({DateOf(day), UsageBetween(rows, {day, day + kSecondsPerDay})});

    CivilSeconds oldest = s.cycle.period.from;
    for (const UsageInterval& r : rows) oldest = std::min(oldest, r.start);
    UsagePeriod cycle = s.cycle.period;
    // Stops once a cycle reaches back to the oldest row. Cycles without use in between are still
    // listed, and without older rows the list stays empty.
    for (int i = 0; i < previousCycles && oldest < cycle.from; ++i) {
        // One second before a cycle's start lies in the cycle before it, whatever that month's
        // length.
        cycle = CyclePeriod(cycle.from - 1, startDay);
        s.previous.push_back(CycleUsageOf(rows, cycle, figures));
    }
    return s;
}

std::string MegabytesText(std::int64_t bytes) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f MB", static_cast<double>(bytes) / kBytesPerMB);
    return text;
}

std::string DurationText(std::int64_t seconds) {
    // A negative duration shows as 0:00:00; 90061 s shows as 25:01:01.
    seconds = std::max<std::int64_t>(seconds, 0);
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

} // namespace nb
