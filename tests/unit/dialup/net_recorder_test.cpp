/*
 * Feeds CNetRecorder with counter readings at chosen times and checks the usage rows it hands to
 * its store callback, then checks how JoinNetRecords turns such rows into lines for display. A row
 * is open from the first usable tick, is rewritten while the interval runs, and is closed after
 * kTicksPerRecord ticks or by Finish. The next row then starts at the time and the counter values
 * where the last one ended, and equal times are what the list joins on. Reset comes after Finish
 * when the next session's counters start from zero again.
 */
#include "core/dialup/net_record_list.h"
#include "core/dialup/net_recorder.h"
#include "usage_rows.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

// A fixed moment instead of the clock, so each run sees the same times. Expected texts go through
// NetRecordTimeText and do not depend on how it spells them.
constexpr std::time_t kStart = 1704110400;

class RecorderTest : public ::testing::Test {
protected:
    std::vector<NetTimeRow> rows;
    bool storeWorks = true;
    // Stands in for the database. With storeWorks off nothing is kept and the returned text is
    // empty, which the recorder has to take as a refusal and keep the interval open.
    CNetRecorder recorder{[this](const NetTimeRow& r) { return storeWorks ? test::PutUsageRow(rows, r) : std::string(); }};

    // `n` ticks, one a second from `from`, counters growing 100 / 1000 a tick.
    std::time_t Run(int n, std::time_t from, std::uint32_t& sent, std::uint32_t& received) {
        // The counters are the caller's and go on growing over several calls, as those of a live
        // connection do. The result is the time of the last tick, so Run(150, kStart, ...) gives
        // kStart + 149.
        for (int i = 0; i < n; ++i) {
            sent += 100;
            received += 1000;
            recorder.Tick(sent, received, from + i);
        }
        return from + n - 1;
    }
};

TEST_F(RecorderTest, ShortConnectionHasItsRowFromTheFirstTickAndTheWholeOneAtHangUp) {
    std::uint32_t sent = 0, received = 0;
    Run(1, kStart, sent, received);
    // What a session that never reaches its hang-up leaves: its row is
    // rewritten every few ticks, never added again.
    ASSERT_EQ(rows.size(), 1u);
    // The interval counts from zero, not from the first reading: one tick already gives 100 and
    // 1000, with equal start and end times.
    EXPECT_EQ(rows[0], (NetTimeRow{"1", NetRecordTimeText(kStart), NetRecordTimeText(kStart), "100", "1000"}));
    for (int n = 2; n < kTicksPerRecord; ++n) {
        const std::time_t last = Run(1, kStart + n - 1, sent, received);
        ASSERT_EQ(rows.size(), 1u) << n;
        EXPECT_EQ(rows[0].start_time, NetRecordTimeText(kStart));
        // Rounds down to the last rewrite. If kSecondsPerRewrite were 5, then after 8 ticks the
        // last one is at second 7, 7 / 5 * 5 gives 5, and the row holds the 6 ticks of seconds 0
        // to 5, which is 600 bytes sent.
        const std::time_t stored = kStart + (n - 1) / kSecondsPerRewrite * kSecondsPerRewrite;
        EXPECT_EQ(rows[0].end_time, NetRecordTimeText(stored)) << n << " ticks";
        EXPECT_EQ(rows[0].data_send, std::to_string((stored - kStart + 1) * 100)) << n << " ticks";
        // The bound on what a session loses when it stops without Finish: less than one rewrite
        // period.
        EXPECT_LT(last - stored, kSecondsPerRewrite);
    }
    const std::time_t last = kStart + kTicksPerRecord - 2;
    // The loop stopped one tick short of a full record, so Finish closes the same row instead of
    // starting a second one: 149 ticks of 100 are 14900.
    recorder.Finish(sent, received, last + 1);
    recorder.Reset();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].start_time, NetRecordTimeText(kStart));
    EXPECT_EQ(rows[0].end_time, NetRecordTimeText(last + 1));
    EXPECT_EQ(rows[0].data_send, "14900");
    EXPECT_EQ(rows[0].data_get, "149000");
}

TEST_F(RecorderTest, LongConnectionChainsRowsThatTheListJoins) {
    std::uint32_t sent = 0, received = 0;
    // Exactly two full records of 150 ticks, so the traffic added below has to open a third row.
    const std::time_t last = Run(300, kStart, sent, received);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].start_time, rows[0].end_time);
    EXPECT_EQ(rows[0].data_get, "150000");
    sent += 50;
    received += 500;
    recorder.Finish(sent, received, last + 1);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].start_time, rows[1].end_time);
    EXPECT_EQ(rows[2].data_send, "50");
    const auto lines = JoinNetRecords(rows);
    ASSERT_EQ(lines.size(), 1u);
    // 300 ticks of 1000 plus 500 received, and 300 of 100 plus 50 sent. Mind the order:
    // NetRecordLine has received before sent, NetTimeRow has sent first.
    EXPECT_EQ(lines[0], (NetRecordLine{NetRecordTimeText(kStart), NetRecordTimeText(last + 1), 300500, 30050}));
}

TEST_F(RecorderTest, ZeroCounterWritesNoRowAndRestartsTheInterval) {
    // One zero counter is enough to hold a row back, whichever of the two it is, and Finish keeps
    // to the same rule.
    recorder.Tick(0, 500, kStart);
    recorder.Tick(100, 0, kStart + 1);
    recorder.Finish(100, 0, kStart + 2);
    EXPECT_TRUE(rows.empty());
    recorder.Reset();
    recorder.Tick(100, 500, kStart + 10);
    recorder.Finish(300, 900, kStart + 11);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].start_time, NetRecordTimeText(kStart + 10)) << "starts at the first tick with both counters";
    // After Reset the count starts at zero, so the row has the full 300 and not the 200 gained
    // since the first tick.
    EXPECT_EQ(rows[0].data_send, "300");
}

TEST_F(RecorderTest, ZeroCounterTickStillCountsTowardsTheNextRow) {
    std::uint32_t sent = 0, received = 0;
    Run(10, kStart, sent, received);
    recorder.Tick(sent, 0, kStart + 10);
    // 10 ticks, one with a zero counter and 139 more make 150. The row opened at kStart is still
    // the open one, so it takes the later start and no second row appears.
    Run(139, kStart + 11, sent, received);
    ASSERT_EQ(rows.size(), 1u) << "a row every 150 ticks, zero-counter ticks included";
    EXPECT_EQ(rows[0].start_time, NetRecordTimeText(kStart + 11));
    EXPECT_EQ(rows[0].end_time, NetRecordTimeText(kStart + 149));
}

TEST_F(RecorderTest, CounterGoingBackwardsGivesANegativeFigure) {
    recorder.Tick(5000, 5000, kStart);
    recorder.Finish(5000, 5000, kStart + 1);
    // Without Reset the base stays at the 5000 and 5000 of the last row, so this reading gives
    // 1000 - 5000 = -4000 sent and 6000 - 5000 = 1000 received.
    recorder.Tick(1000, 6000, kStart + 2);  // a new interval? no: no Reset after this Finish
    recorder.Finish(1000, 6000, kStart + 3);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].data_send, "-4000");
    EXPECT_EQ(rows[1].data_get, "1000");
}

TEST_F(RecorderTest, RowTheStoreRefusedIsCoveredByTheNextOne) {
    std::uint32_t sent = 0, received = 0;
    storeWorks = false;
    const std::time_t mid = Run(150, kStart, sent, received);
    storeWorks = true;
    // The record that fell due at tick 150 was refused, so start and base stay where they were,
    // and this row has all 150 ticks plus 10: 15010.
    recorder.Finish(sent + 10, received + 10, mid + 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].start_time, NetRecordTimeText(kStart));
    EXPECT_EQ(rows[0].data_send, "15010");
}

TEST_F(RecorderTest, ARowTheStoreRefusedAtFirstIsStoredAtTheNextRewrite) {
    std::uint32_t sent = 0, received = 0;
    storeWorks = false;
    Run(1, kStart, sent, received);
    storeWorks = true;
    // The ticks up to one second before the rewrite is due do not try the store again, although it
    // works by now; the one at kStart + kSecondsPerRewrite does.
    Run(kSecondsPerRewrite - 1, kStart + 1, sent, received);
    EXPECT_TRUE(rows.empty());
    Run(1, kStart + kSecondsPerRewrite, sent, received);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].start_time, NetRecordTimeText(kStart));
    EXPECT_EQ(rows[0].end_time, NetRecordTimeText(kStart + kSecondsPerRewrite));
}

TEST(NetRecordList, JoinsOnlyWhenTheTextsMeetExactly) {
    // Rows 1 and 2 meet at 10:02:30 and add up to 1002 received and 101 sent. Rows 3 and 4 meet as
    // well, with "x7" and the empty text read as 0. Row 5 has blank times, which do not match the
    // end of row 4, so it stays a line of its own.
    const std::vector<NetTimeRow> rows = {
        {"1", "2024:01:01,10:00:00", "2024:01:01,10:02:30", "100", "1000"},
        {"2", "2024:01:01,10:02:30", "2024:01:01,10:03:00", "1", "2"},
        {"3", "2024:01:01,11:00:00", "2024:01:01,11:00:05", "x7", ""},
        {"4", "2024:01:01,11:00:05", "2024:01:01,11:00:09", "12abc", "2147483647"},
        {"5", "", "", "", "1"},
    };
    const auto lines = JoinNetRecords(rows);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (NetRecordLine{"2024:01:01,10:00:00", "2024:01:01,10:03:00", 1002, 101}));
    EXPECT_EQ(lines[1].received, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(lines[1].sent, 12) << "text that is not a number reads as 0, leading digits count";
    EXPECT_EQ(lines[2], (NetRecordLine{"", "", 1, 0}));
    EXPECT_TRUE(JoinNetRecords({}).empty());
}

TEST(NetRecordList, SumsWrapAsSigned32Bit) {
    // 2147483647 + 1 goes round to the smallest 32-bit value, so a very large total shows as
    // negative.
    const auto lines = JoinNetRecords({{"1", "a", "b", "0", "2147483647"}, {"2", "b", "c", "0", "1"}});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].received, std::numeric_limits<std::int32_t>::min());
}

TEST(NetRecordList, GroupsDigitsInThrees) {
    // The sign takes no part in the grouping, so -999 gets no comma. The smallest value has no
    // positive counterpart in 32 bits, so simply negating it first would not work.
    for (auto [value, text] : {std::pair<std::int32_t, const char*>{0, "0"}, {999, "999"}, {1000, "1,000"},
                               {1234567, "1,234,567"}, {-4000, "-4,000"}, {-999, "-999"},
                               {std::numeric_limits<std::int32_t>::min(), "-2,147,483,648"}}) {
        EXPECT_EQ(GroupDigits(value), text);
    }
}

} // namespace
} // namespace nb
