/*
 * Checks SignalGoodEnough, which averages the last few readings with whole-number division and
 * asks for an average strictly above the minimum. The arguments are the history with the newest
 * reading last, the minimum, and how many readings to use.
 */
#include "core/dialup/signal_check.h"

#include <gtest/gtest.h>

#include <array>

namespace nb {
namespace {

TEST(SignalGoodEnough, AveragesTheNewestReadings) {
    const std::array<int, 10> recent = {31, 31, 31, 0, 0, 0, 0, 10, 12, 14};
    // The last three are 10 + 12 + 14 = 36, and 36 / 3 = 12, which is above 11 but not above 12.
    EXPECT_TRUE(SignalGoodEnough(recent, 11, 3));
    EXPECT_FALSE(SignalGoodEnough(recent, 12, 3)) << "an average equal to the minimum is too low";
    EXPECT_TRUE(SignalGoodEnough(recent, 13, 1)) << "only the newest reading";
    EXPECT_FALSE(SignalGoodEnough(recent, 14, 1));
    EXPECT_FALSE(SignalGoodEnough(recent, 31, 10));
    EXPECT_TRUE(SignalGoodEnough(recent, 10, 10));  // 129 / 10 = 12
}

TEST(SignalGoodEnough, NoSignalCountsAsZeroAndTheFirstCheckAsks) {
    // 99 stands for no signal. Taken as a number it would lift the average to 139 / 3 = 46 and let
    // the check pass.
    EXPECT_FALSE(SignalGoodEnough(std::array{20, 20, 99}, 13, 3));  // 40 / 3 = 13
    std::array<int, 10> filled;
    filled.fill(17);
    EXPECT_FALSE(SignalGoodEnough(filled, 17, 4)) << "right after start-up the history holds the minimum";
    filled.fill(31);
    EXPECT_FALSE(SignalGoodEnough(filled, 31, 10)) << "31 always asks";
}

TEST(SignalGoodEnough, CountOutsideTheHistoryDoesNotDivideByZero) {
    const std::array<int, 3> recent = {5, 10, 20};
    EXPECT_TRUE(SignalGoodEnough(recent, 19, 0));   // as 1
    EXPECT_TRUE(SignalGoodEnough(recent, 10, 99));  // as all three: 35 / 3 = 11
    // An empty history is never good enough, even with a minimum of 0.
    EXPECT_FALSE(SignalGoodEnough({}, 0, 3));
}

} // namespace
} // namespace nb
