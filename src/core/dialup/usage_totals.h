#pragma once
// Totals of the usage records: what went each way and for how long, within
// a day, a week, a billing cycle. A row that covers a midnight or a cycle's
// start counts on each side in proportion to its time there. Odd rows count
// as well as they can and never negatively: a time that cannot be read
// leaves the row out, a counter that is not a byte count of 0..2^31-1 counts
// 0, and a row that ends before it starts (the clock went back) counts its
// bytes at its start and no time.
#include "core/dialup/usage_plan.h"
#include "core/dialup/usage_time.h"
#include "core/store/net_time_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nb {

// A megabyte is 1 000 000 bytes, as the program's kilobyte is 1000.
inline constexpr std::int64_t kBytesPerMB = 1000000;

struct UsageAmount {
    std::int64_t sent = 0;
    std::int64_t received = 0;
    std::int64_t seconds = 0;
    std::int64_t Bytes() const { return sent + received; }
    UsageAmount& operator+=(const UsageAmount& o);
    bool operator==(const UsageAmount&) const = default;
};

struct UsageInterval {
    CivilSeconds start = 0;
    CivilSeconds end = 0;
    std::int64_t sent = 0;
    std::int64_t received = 0;
};

std::vector<UsageInterval> UsageIntervals(const std::vector<NetTimeRow>& rows);

// [from, to)
struct UsagePeriod {
    CivilSeconds from = 0;
    CivilSeconds to = 0;
    CivilDate First() const { return DateOf(from); }
    bool operator==(const UsagePeriod&) const = default;
};

UsageAmount UsageBetween(const std::vector<UsageInterval>& rows, const UsagePeriod& period);

UsagePeriod DayPeriod(CivilSeconds t);
// Monday to Sunday.
UsagePeriod WeekPeriod(CivilSeconds t);
UsagePeriod CyclePeriod(CivilSeconds t, int startDay);

// What the carrier's bill says a cycle used, as the user typed it in.
struct CarrierFigure {
    CivilDate cycle;          // the cycle's first day
    std::int64_t bytes = 0;   // the carrier's total up to asOf
    CivilSeconds asOf = 0;    // when it was typed in
    bool operator==(const CarrierFigure&) const = default;
};

struct CycleUsage {
    UsagePeriod period;
    UsageAmount recorded;
    std::optional<CarrierFigure> carrier;
    // The carrier's figure and what was recorded after it, else what was recorded.
    std::int64_t countedBytes = 0;
};

CycleUsage CycleUsageOf(const std::vector<UsageInterval>& rows, const UsagePeriod& cycle,
                        const std::vector<CarrierFigure>& figures);

struct DayUsage {
    CivilDate date;
    UsageAmount amount;
};

struct UsageSummary {
    UsageAmount today;
    UsageAmount week;
    CycleUsage cycle;
    std::vector<CycleUsage> previous;  // newest first, back to the oldest row
    std::vector<DayUsage> days;        // every day of the current cycle
};

inline constexpr int kPreviousCyclesShown = 12;

UsageSummary SummariseUsage(const std::vector<UsageInterval>& rows, CivilSeconds now, int startDay,
                            const std::vector<CarrierFigure>& figures, int previousCycles = kPreviousCyclesShown);

// "12.34 MB"
std::string MegabytesText(std::int64_t bytes);
// "H:MM:SS" with the hours not wrapped at a day: "31:05:00".
std::string DurationText(std::int64_t seconds);

} // namespace nb
