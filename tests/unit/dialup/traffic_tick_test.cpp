/*
 * Checks the once-a-second connection figures: texts, whole-number speeds and the counters they
 * are worked out from. The fixture starts a state at kConnect, and each TrafficTick call compares
 * its sample with the instant and counters the previous call left there, so the order of calls
 * within a test matters. The last test covers the source of such samples, reading a made-up
 * statistics tree under a temporary folder.
 */
#include "core/dialup/traffic_stats.h"
#include "core/dialup/traffic_tick.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace nb {
namespace {

using namespace std::chrono_literals;

// 2024-01-01 12:00:10.250 UTC and instants after it.
const TickInstant kConnect = TickInstant{} + 1704110410s + 250ms;

TrafficSample counters(std::uint32_t sent, std::uint32_t received) {
    TrafficSample s;
    s.bytesSent = sent;
    s.bytesReceived = received;
    return s;
}

class TickTest : public ::testing::Test {
protected:
    TrafficTickState state;
    void SetUp() override { StartTrafficTick(state, kConnect); }
};

TEST_F(TickTest, FirstTickCoversEverythingCountedSinceConnecting) {
    // 12345 bytes in one second are 98760 bits, hence 98.76 Kbps, while the total and the speed
    // drop the part below a thousand and give 12.
    const TickResult r = TrafficTick(state, kConnect + 1s, counters(12345, 250000));
    EXPECT_EQ(r.texts, (TrafficTexts{"00:00:01", "12 KB", "98.76 Kbps", "250 KB", "2000.00 Kbps"}));
    EXPECT_EQ(r.speed.sendSpeed, 12);
    EXPECT_EQ(r.speed.receiveSpeed, 250);
    EXPECT_EQ(r.speed.connectedTime, 1);
}

TEST_F(TickTest, ElapsedZeroShowsNoRateButStillMovesTheCountersOn) {
    TrafficTick(state, kConnect + 1s, counters(1000, 1000));
    // The same instant again makes the elapsed time zero, so no rate can be divided out, yet the
    // 9000 is stored as the previous count. The tick a second later therefore sees a difference of
    // 0, not 8000.
    TickResult r = TrafficTick(state, kConnect + 1s, counters(9000, 9000));
    EXPECT_EQ(r.texts.sendRate, "0.00 Kbps");
    EXPECT_EQ(r.texts.receiveRate, "0.00 Kbps");
    EXPECT_EQ(r.texts.sent, "9 KB");
    EXPECT_EQ(state.previousSent, 9000u);
    r = TrafficTick(state, kConnect + 2s, counters(9000, 9000));
    EXPECT_EQ(r.texts.sendRate, "0.00 Kbps") << "the bytes of the zero tick never appear in a rate";
}

TEST_F(TickTest, LateTickDividesByTheTrueElapsedTime) {
    TrafficTick(state, kConnect + 1s, counters(0, 0));
    const TickResult r = TrafficTick(state, kConnect + 5s + 500ms, counters(9000, 4500));
    EXPECT_EQ(r.texts.sendRate, "16.00 Kbps");  // 9000 B / 4.5 s
    // 9000 bytes over 4.5 s are 2000 a second, so 2; the 4500 received give 1.
    EXPECT_EQ(r.speed.sendSpeed, 2);
    EXPECT_EQ(r.speed.receiveSpeed, 1);
}

TEST_F(TickTest, ElapsedCountsWithinTheMinute) {
    // 12:00:58.750 -> 12:01:00.250 is 1.5 s across the minute's end.
    state.previousInstant = kConnect + 48s + 500ms;
    // 3000 bytes over 1.5 s are 24000 bits over 1.5, or 16.00 Kbps.
    TickResult r = TrafficTick(state, kConnect + 50s, counters(3000, 0));
    EXPECT_EQ(r.texts.sendRate, "16.00 Kbps");
    // A gap of 61 s counts as 1 s.
    r = TrafficTick(state, kConnect + 111s, counters(4000, 0));
    EXPECT_EQ(r.texts.sendRate, "8.00 Kbps");
    // Just under a minute, ending earlier in its second: 59.7 s, never negative.
    r = TrafficTick(state, kConnect + 170s + 700ms, counters(4000 + 59700, 0));
    EXPECT_EQ(r.texts.sendRate, "8.00 Kbps");
}

TEST_F(TickTest, KilobytesAreWholeThousands) {
    for (auto [bytes, text] : {std::pair{999u, "0 KB"}, {1000u, "1 KB"}, {1234567u, "1234 KB"},
                               {0xFFFFFFFFu, "4294967 KB"}}) {
        // Passes after the first have no elapsed time, which does no harm here because only the
        // total is compared.
        EXPECT_EQ(TrafficTick(state, kConnect + 1s, counters(bytes, bytes)).texts.sent, text);
    }
}

TEST_F(TickTest, TimeTextWrapsAfterADay) {
    EXPECT_EQ(TrafficTick(state, kConnect + 3723s, {}).texts.time, "01:02:03");
    EXPECT_EQ(TrafficTick(state, kConnect + 86399s, {}).texts.time, "23:59:59");
    // Only the text starts again at a full day; connectedTime goes on counting.
    const TickResult r = TrafficTick(state, kConnect + 86400s, {});
    EXPECT_EQ(r.texts.time, "00:00:00");
    EXPECT_EQ(r.speed.connectedTime, 86400);
    EXPECT_EQ(TrafficTick(state, kConnect - 5s, {}).texts.time, "00:00:00") << "a clock set back";
}

TEST_F(TickTest, CounterThatWentBackwardsWrapsWithoutOverflow) {
    TrafficTick(state, kConnect + 1s, counters(0xFFFFFFFF, 0xFFFFFFFF));
    TickResult r = TrafficTick(state, kConnect + 2s, counters(999, 4999));
    EXPECT_EQ(r.texts.sendRate, "8.00 Kbps");  // 1000 bytes modulo 2^32
    EXPECT_EQ(r.speed.receiveSpeed, 5);
    // 0 less 999 modulo 2^32 is 4294966297 bytes, and in one millisecond that is over four
    // thousand million KB/s, more than the signed field can hold, so it stops at the maximum.
    r = TrafficTick(state, kConnect + 2s + 1ms, counters(0, 0));
    EXPECT_EQ(r.speed.sendSpeed, std::numeric_limits<std::int32_t>::max());
}

TEST(TrafficStats, ReadsLow32BitsAndNothingWhenGone) {
    test::TempFolder temp;
    const auto dir = std::filesystem::path(temp.path()) / "class/net/ppp0/statistics";
    std::filesystem::create_directories(dir);
    // Each unnamed stream closes at the end of its statement, so the text is in the file before
    // Read looks for it.
    std::ofstream(dir / "tx_bytes") << "4294967396\n";  // 2^32 + 100
    std::ofstream(dir / "rx_bytes") << "5000\n";
    CTrafficStats stats(temp.path());
    EXPECT_FALSE(stats.Read()) << "no interface yet";
    stats.SetInterface("ppp0");
    ASSERT_TRUE(stats.Read());
    EXPECT_EQ(stats.Read()->bytesSent, 100u);
    EXPECT_EQ(stats.Read()->bytesReceived, 5000u);
    std::ofstream(dir / "rx_bytes") << "garbage\n";
    ASSERT_TRUE(stats.Read()) << "there, if not a number";
    EXPECT_EQ(stats.Read()->bytesReceived, 0u);
    std::filesystem::remove(dir / "tx_bytes");
    EXPECT_FALSE(stats.Read()) << "one counter gone is no reading";
    std::filesystem::remove_all(dir.parent_path());
    EXPECT_FALSE(stats.Read()) << "the interface went with pppd";
    stats.SetInterface("../../etc");
    EXPECT_FALSE(stats.Read());
}

} // namespace
} // namespace nb
