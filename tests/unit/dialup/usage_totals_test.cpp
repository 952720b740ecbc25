/*
 * Checks how connection records become totals per day, week and billing cycle, and how the notes
 * kept beside them are stored. UsageIntervals turns text rows into intervals, and SummariseUsage
 * shares each one out over the periods it touches, then lets a carrier's figure stand in for the
 * program's own count. The later tests put CUsageNoteTable on a temporary folder, first with a
 * working store and then with a file that is no database. Most expected sums come from the rows in
 * kRows, so changing a row changes several tests.
 */
#include "core/dialup/usage_note_table.h"
#include "core/dialup/usage_totals.h"
#include "core/store/store_error.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace nb {
namespace {

// The result is dereferenced unchecked, so the text must be a real time in the form
// 2026:12:18,12:00:00.
CivilSeconds At(const char* text) { return *ParseRecordTime(text); }

// A month of a user's records, figures worked out by hand. "Now" is
// Friday 2026-12-18 noon; the cycle starts on the 1st.
const std::vector<NetTimeRow> kRows = {
    {"1", "2026:12:17,23:50:00", "2026:12:18,00:10:00", "1200", "12000"},  // over midnight: half each day
    {"2", "2026:12:18,08:00:00", "2026:12:18,08:02:30", "300", "3000"},
    {"3", "2026:11:30,23:00:00", "2026:12:01,01:00:00", "7200", "72000"},  // over the cycle's start
    {"4", "2026:11:10,10:00:00", "2026:11:10,10:10:00", "1000", "9000"},   // out of order
    {"5", "2026:12:16,10:00:00", "2026:12:16,10:01:00", "-500", "2000"},   // counter went backwards
    {"6", "2026:12:15,10:00:00", "2026:12:15,10:01:00", "99999999999", "abc"},
    {"7", "2026:12:14,10:00:00", "2026:12:14,09:00:00", "100", "1000"},    // the clock went back
    {"8", "garbage", "2026:12:14,09:00:00", "100", "1000"},
    {"9", "2026:12:18,08:01:00", "2026:12:18,08:03:30", "300", "3000"},    // overlaps row 2
};
const CivilSeconds kNow = At("2026:12:18,12:00:00");

TEST(UsageTotals, FixtureAgainstFiguresWorkedOutByHand) {
    const auto rows = UsageIntervals(kRows);
    EXPECT_EQ(rows.size(), 8u) << "only the row without a readable start is left out";
    const UsageSummary s = SummariseUsage(rows, kNow, 1, {});
    // Half of row 1 gives 600 sent and 600 seconds; rows 2 and 9 add 300 and 150 each. Their
    // overlap is counted twice, which makes 1200 and 900.
    EXPECT_EQ(s.today, (UsageAmount{1200, 12000, 900}));
    // The week from Monday the 14th takes all of row 1, rows 2 and 9, and rows 5 to 7. A negative,
    // oversized or unreadable count adds 0 bytes while its time still counts; row 7, which ends
    // before it starts, adds its bytes but no time.
    EXPECT_EQ(s.week, (UsageAmount{1900, 21000, 1620}));
    EXPECT_EQ(s.cycle.period, (UsagePeriod{At("2026:12:01,00:00:00"), At("2027:01:01,00:00:00")}));
    // The week's figures plus the half of row 3 that falls after midnight on the 1st: 1900 + 3600
    // sent, 1620 + 3600 seconds.
    EXPECT_EQ(s.cycle.recorded, (UsageAmount{5500, 57000, 5220}));
    EXPECT_EQ(s.cycle.countedBytes, 62500);
    ASSERT_EQ(s.previous.size(), 1u) << "back to the oldest row";
    EXPECT_EQ(s.previous[0].period.First(), (CivilDate{2026, 11, 1}));
    // The other half of row 3 and the whole of row 4: 3600 + 1000 sent, 3600 + 600 seconds.
    EXPECT_EQ(s.previous[0].recorded, (UsageAmount{4600, 45000, 4200}));

    // The chart's figures: every day of the cycle.
    ASSERT_EQ(s.days.size(), 31u);
    // The day of the month is enough as a key because this cycle is exactly one calendar month;
    // days without usage are left out to keep the expected map short.
    std::map<int, UsageAmount> busy;
    for (const DayUsage& d : s.days)
        if (d.amount != UsageAmount{}) busy[d.date.day] = d.amount;
    const std::map<int, UsageAmount> expected = {
        {1, {3600, 36000, 3600}}, {14, {100, 1000, 0}}, {15, {0, 0, 60}},
        {16, {0, 2000, 60}},      {17, {600, 6000, 600}}, {18, {1200, 12000, 900}}};
    EXPECT_EQ(busy, expected);
    UsageAmount all;
    for (const DayUsage& d : s.days) all += d.amount;
    EXPECT_EQ(all, s.cycle.recorded) << "the days add up to the cycle";
}

TEST(UsageTotals, CarrierFigureReplacesTheCountUpToWhenItWasTyped) {
    const auto rows = UsageIntervals(kRows);
    // Each figure names the first day of its cycle, the bytes the carrier reported and the moment
    // it was entered.
    const std::vector<CarrierFigure> figures = {{{2026, 12, 1}, 50000, At("2026:12:16,00:00:00")},
                                                {{2026, 11, 1}, 60000, At("2026:12:05,09:00:00")}};
    const UsageSummary s = SummariseUsage(rows, kNow, 1, figures);
    ASSERT_TRUE(s.cycle.carrier);
    EXPECT_EQ(s.cycle.carrier->bytes, 50000);
    // Rows 3, 6 and 7 end before the 16th and are covered by the 50000. Row 5 adds 2000, row 1
    // adds 13200, and rows 2 and 9 add 3300 each, 71800 in all.
    EXPECT_EQ(s.cycle.countedBytes, 50000 + 2000 + 13200 + 3300 + 3300) << "and what came after it";
    EXPECT_EQ(s.cycle.recorded.Bytes(), 62500) << "the program's own count is still shown";
    ASSERT_EQ(s.previous.size(), 1u);
    // Nothing in November is later than 5 December, so the figure stands alone in place of the
    // 49600 bytes counted.
    EXPECT_EQ(s.previous[0].countedBytes, 60000) << "typed in after the cycle ended";
}

TEST(UsageTotals, BillingCyclesByStartDay) {
    struct Case {
        const char* now;
        int startDay;
        const char* from;
        const char* to;
    } cases[] = {
        {"2026:12:18,12:00:00", 15, "2026:12:15,00:00:00", "2027:01:15,00:00:00"},
        {"2026:12:10,12:00:00", 15, "2026:11:15,00:00:00", "2026:12:15,00:00:00"},
        {"2027:01:05,00:00:00", 10, "2026:12:10,00:00:00", "2027:01:10,00:00:00"},
        {"2027:02:28,00:00:00", 31, "2027:02:28,00:00:00", "2027:03:31,00:00:00"},  // short month: its last day
        {"2027:02:27,23:59:59", 31, "2027:01:31,00:00:00", "2027:02:28,00:00:00"},
        {"2028:02:29,08:00:00", 30, "2028:02:29,00:00:00", "2028:03:30,00:00:00"},  // leap year
        {"2026:12:01,00:00:00", 1, "2026:12:01,00:00:00", "2027:01:01,00:00:00"},
        {"2026:12:18,12:00:00", 0, "2026:12:01,00:00:00", "2027:01:01,00:00:00"},   // out of range: the 1st
    };
    // The end of a period is the start of the next one. Before the start day is reached the cycle
    // still belongs to the month before: 10 December with start day 15 gives 15 November to 15
    // December.
    for (const Case& c : cases)
        EXPECT_EQ(CyclePeriod(At(c.now), c.startDay), (UsagePeriod{At(c.from), At(c.to)})) << c.now << " " << c.startDay;
    // The 20th is a Sunday, and its last second still belongs to the week that began on the 14th.
    EXPECT_EQ(WeekPeriod(At("2026:12:20,23:59:59")), (UsagePeriod{At("2026:12:14,00:00:00"), At("2026:12:21,00:00:00")}));
    EXPECT_EQ(WeekPeriod(At("2026:12:21,00:00:00")).from, At("2026:12:21,00:00:00")) << "a week starts on Monday";
}

TEST(UsageTotals, AbsurdRowsNeverMakeATotalNegativeOrCrash) {
    const std::vector<NetTimeRow> odd = {
        {"1", "0001:01:01,00:00:00", "9999:12:31,23:59:59", "2147483647", "2147483647"},
        {"2", "2026:02:30,00:00:00", "2026:03:01,00:00:00", "1", "1"},  // no such day
        {"3", "2026:12:18,10:00:00", "", "5", "7"},                      // no end: an instant
        {"4", "2026:12:18,10:00:00", "2026:12:18,11:00:00", "", "-2147483648"},
        {"5", "", "", "", ""},
        {"6", "2026:12:18,10:00:00 ", "2026:12:18,11:00:00", "1", "1"},
        {"7", "2026:12:18,25:00:00", "2026:12:18,11:00:00", "1", "1"},
    };
    // The negative carrier figure is there to show that countedBytes does not follow it below
    // zero.
    const UsageSummary s = SummariseUsage(UsageIntervals(odd), kNow, 1, {{{2026, 12, 1}, -5, kNow}});
    for (const UsageAmount& a : {s.today, s.week, s.cycle.recorded}) {
        EXPECT_GE(a.sent, 0);
        EXPECT_GE(a.received, 0);
        EXPECT_GE(a.seconds, 0);
    }
    EXPECT_GE(s.cycle.countedBytes, 0);
    // The first row reaches back to year 1, so only the fixed limit ends the list of earlier
    // cycles.
    EXPECT_EQ(s.previous.size(), static_cast<std::size_t>(kPreviousCyclesShown));
    // A day's share of the row over ten thousand years, and the instant.
    const double share = 2147483647.0 * 86400 / double(At("9999:12:31,23:59:59") - At("0001:01:01,00:00:00"));
    // Spread over some 3.65 million days, the long row gives about 588 bytes a day each way. Row 3
    // adds its 5 and 7 whole, though it lasts no time, and row 4's empty and negative counts add
    // nothing.
    EXPECT_NEAR(double(s.today.sent), 5 + share, 1.0);
    EXPECT_NEAR(double(s.today.received), 7 + share, 1.0);
}

TEST(UsageTotals, Texts) {
    EXPECT_EQ(MegabytesText(0), "0.00 MB");
    EXPECT_EQ(MegabytesText(1234567), "1.23 MB");
    EXPECT_EQ(DurationText(0), "0:00:00");
    // Hours run on past a day instead of wrapping, and a negative length shows as zero.
    EXPECT_EQ(DurationText(31 * 3600 + 5 * 60 + 7), "31:05:07");
    EXPECT_EQ(DurationText(-3), "0:00:00");
}

TEST(UsageNotes, CarrierFiguresAndNoticesAreKeptPerCycle) {
    test::TempFolder temp;
    CUsageNoteTable notes(temp.path());
    // Reads the store afresh at each call. It uses EXPECT_TRUE because ASSERT_TRUE returns without
    // a value, which a lambda with a result can't do, and falls back to an empty list.
    const auto figures = [&notes] {
        Result<std::vector<CarrierFigure>> read = notes.CarrierFigures();
        EXPECT_TRUE(read);
        return read ? read.value() : std::vector<CarrierFigure>{};
    };
    EXPECT_TRUE(figures().empty());
    ASSERT_TRUE(notes.PutCarrierFigure({{2026, 12, 1}, 123456789, kNow}));
    // A second figure for the same cycle replaces the first, time of entry included.
    ASSERT_TRUE(notes.PutCarrierFigure({{2026, 12, 1}, 987654321, kNow + 60}));
    ASSERT_TRUE(notes.PutCarrierFigure({{2026, 11, 1}, 5, kNow}));
    // November was stored last but is read first: the figures come back in order of cycle.
    EXPECT_EQ(figures(), (std::vector<CarrierFigure>{{{2026, 11, 1}, 5, kNow}, {{2026, 12, 1}, 987654321, kNow + 60}}));
    ASSERT_TRUE(notes.RemoveCarrierFigure({2026, 11, 1}));
    EXPECT_EQ(figures().size(), 1u);

    ASSERT_TRUE(notes.MarkNotice({2026, 12, 1}, "data80"));
    // Marking a notice again succeeds and leaves a single entry.
    ASSERT_TRUE(notes.MarkNotice({2026, 12, 1}, "data80"));
    Result<std::vector<std::string>> names = notes.Notices({2026, 12, 1});
    ASSERT_TRUE(names);
    EXPECT_EQ(names.value(), std::vector<std::string>{"data80"});
    names = notes.Notices({2027, 1, 1});
    ASSERT_TRUE(names);
    EXPECT_TRUE(names.value().empty()) << "a new cycle starts without notices";
}

// Every call fails in the store's own words, and none reports by itself:
// the caller decides what the user is told.
TEST(UsageNotes, ABrokenStoreFailsEveryCallWithItsText) {
    test::TempFolder temp;
    { std::ofstream(temp.path() + "/db1.mdb", std::ios::binary) << std::string(4096, 'x'); }
    int reported = 0;
    SetStoreFailureHandler([&reported](const StoreError&) { ++reported; });
    // The block above has already closed its stream, so the 4096 bytes of x are on disk before the
    // table first opens the folder.
    CUsageNoteTable notes(temp.path());
    const std::vector<Failure> failures = {
        notes.CarrierFigures().failure(),
        notes.PutCarrierFigure({{2026, 12, 1}, 1, kNow}).failure(),
        notes.RemoveCarrierFigure({2026, 12, 1}).failure(),
        notes.Notices({2026, 12, 1}).failure(),
        notes.MarkNotice({2026, 12, 1}, "data80").failure(),
    };
    // The handler refers to a local counter, so it must be taken out before the test returns, or a
    // later store failure would write to a variable that is gone.
    SetStoreFailureHandler(nullptr);
    for (const Failure& f : failures) EXPECT_NE(f.message.find("not a database"), std::string::npos) << f.message;
    EXPECT_EQ(reported, 0);
}

} // namespace
} // namespace nb
