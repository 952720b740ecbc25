/*
 * Checks when a data or time allowance gives a notice, what remaining text it shows and when it
 * asks for a disconnect. Begin hands the watch the cycle's usage so far, the notices already given
 * and the session's figures at that moment; Tick then adds what the session has gained since and
 * measures the sum against the plan. The watch remembers what it has announced, so the ticks of a
 * test build on each other.
 */
#include "core/dialup/usage_allowance.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

using Notices = std::vector<AllowanceNotice>;
constexpr AllowanceNotice kData80{AllowanceKind::Data, 80}, kData100{AllowanceKind::Data, 100};
constexpr AllowanceNotice kTime80{AllowanceKind::Time, 80}, kTime100{AllowanceKind::Time, 100};

// The whole amount goes in as received bytes, and countedBytes gets the same figure so that the
// two agree.
CycleUsage Used(std::int64_t bytes, std::int64_t seconds) {
    CycleUsage c;
    c.recorded = {0, bytes, seconds};
    c.countedBytes = bytes;
    return c;
}

TEST(Allowance, EachNoticeOnceAsTheSessionGrows) {
    UsagePlan plan;
    plan.dataLimitMB = 10;
    CAllowanceWatch watch;
    // With 7000000 bytes used before, a session of 999999 stops one byte short of 80 percent of 10
    // MB, and the next step reaches it exactly.
    watch.Begin(Used(7000000, 0), {}, 0, 0);
    struct Step {
        std::int64_t sessionBytes;
        Notices notices;
        const char* remaining;
    } steps[] = {
        {0, {}, "剩余流量 3.00 MB"},
        {999999, {}, "剩余流量 2.00 MB"},
        {1000000, {kData80}, "剩余流量 2.00 MB"},  // 8 of 10 MB
        {2000000, {}, "剩余流量 1.00 MB"},
        {3000000, {kData100}, "流量已用完"},
        {9000000, {}, "流量已用完"},
    };
    for (const Step& s : steps) {
        const AllowanceTick t = watch.Tick(plan, s.sessionBytes, 0);
        EXPECT_EQ(t.notices, s.notices) << s.sessionBytes;
        EXPECT_EQ(t.remaining, s.remaining) << s.sessionBytes;
        EXPECT_FALSE(t.disconnect) << "not asked for";
    }
}

TEST(Allowance, NoticesAlreadyGivenThisCycleAreNotRepeated) {
    UsagePlan plan;
    plan.dataLimitMB = 10;
    plan.timeLimitHours = 1;
    CAllowanceWatch watch;
    // Data stands at 90 percent, but its notice was already given; 3000 of 3600 seconds is 83
    // percent, so only the time notice is new.
    watch.Begin(Used(9000000, 3000), {"data80"}, 0, 0);
    EXPECT_EQ(watch.Tick(plan, 0, 0).notices, (Notices{kTime80}));
    EXPECT_EQ(watch.Tick(plan, 0, 600).notices, (Notices{kTime100}));
    EXPECT_EQ(watch.Tick(plan, 0, 601).remaining, "剩余流量 1.00 MB  时间已用完");
}

TEST(Allowance, PastBothAtOnceGivesOnlyTheFullNoticeAndDisconnectsWhenChosen) {
    UsagePlan plan;
    plan.dataLimitMB = 1;
    plan.disconnectAtLimit = true;
    CAllowanceWatch watch;
    watch.Begin(Used(5000000, 0), {}, 0, 0);
    const AllowanceTick t = watch.Tick(plan, 0, 0);
    EXPECT_EQ(t.notices, (Notices{kData100}));
    EXPECT_TRUE(t.disconnect);
    EXPECT_TRUE(watch.Tick(plan, 1, 1).notices.empty());
}

TEST(Allowance, WithoutAllowancesNothingIsShownOrDone) {
    UsagePlan plan;
    plan.disconnectAtLimit = true;
    CAllowanceWatch watch;
    // Limits left at their defaults mean no allowance, so disconnectAtLimit has nothing to act on
    // however large the usage.
    watch.Begin(Used(5000000000LL, 10000000), {}, 0, 0);
    const AllowanceTick t = watch.Tick(plan, 5000000000LL, 100000);
    EXPECT_TRUE(t.notices.empty());
    EXPECT_FALSE(t.disconnect);
    EXPECT_EQ(t.remaining, "");
}

TEST(Allowance, ANewCycleCountsFromTheSessionsFiguresAtItsStart) {
    UsagePlan plan;
    plan.dataLimitMB = 1;
    CAllowanceWatch watch;
    watch.Begin(Used(900000, 0), {"data80"}, 0, 0);
    // A second Begin drops the old cycle's usage and notices. The session stood at 500000 bytes
    // then, so 1300000 counts as 800000, and the 80 percent notice is due again.
    watch.Begin(Used(0, 0), {}, 500000, 100);
    const AllowanceTick t = watch.Tick(plan, 1300000, 200);
    EXPECT_EQ(t.notices, (Notices{kData80})) << "800 000 bytes since the new cycle began";
    EXPECT_EQ(t.remaining, "剩余流量 0.20 MB");
}

} // namespace
} // namespace nb
