// The data session's usage row while another program holds db1.mdb: the
// row waits for the file on the store's worker, the window goes on, and
// once the file is free the row holds the whole session.
#include "../faults/fault_run.h"
#include "remote_run.h"
#include "core/dialup/usage_time.h"

#include <gtest/gtest.h>
#include <ctime>
#include <iostream>
#include <optional>
#include <thread>

namespace nb::test {
namespace {

constexpr auto kStartUp = 30s;

CivilSeconds RecordTime(const std::string& text) { return ParseRecordTime(text).value_or(0); }
CivilSeconds Now() { return LocalCivilTime(std::time(nullptr)); }

TEST(UsageE2e, AStoreLockedElsewhereDuringASessionHoldsUpOnlyItsRow) {
    AppRun app;
    app.WriteSettings(SettingsWithFakePppd(app));
    app.Start({}, CountedLinkEnvironment(app));
    ASSERT_TRUE(app.WaitForEvent("activity 10", kStartUp));
    ASSERT_TRUE(app.WaitForCardLine("AT+CSQ?", 10s));
    const auto usage = [&app] { return UsageRows(app); };

    // The session's first row finds the file held.
    app.RestartHeartbeat();
    std::optional<OtherProgramsLock> other(std::in_place, app.DatabasePath());
    const auto lockedAt = std::chrono::steady_clock::now();
    const CivilSeconds connectAsked = Now();
    const Ran up = RunRequest(app, {"--connect"});
    ASSERT_EQ(up.code, 0) << up.err;
    std::this_thread::sleep_until(lockedAt + 4s);
    other.reset();
    ASSERT_TRUE(PollUntil([&] { return !usage().empty(); }, 10s)) << "the row went in once the file was free";

    const CivilSeconds hangUpAsked = Now();
    const Ran down = RunRequest(app, {"--disconnect"});
    EXPECT_EQ(down.code, 0) << down.err;
    ASSERT_TRUE(app.WaitForCardLine("AT+SMSC?", 20s));
    // The last row follows the hang-up on the worker.
    EXPECT_TRUE(PollUntil([&] { return !usage().empty() && RecordTime(usage()[0].end_time) >= hangUpAsked; }, 10s));
    const std::vector<NetTimeRow> rows = usage();
    ASSERT_EQ(rows.size(), 1u) << "one row for a session this short";
    EXPECT_LE(RecordTime(rows[0].start_time) - connectAsked, 5) << rows[0].start_time << " from the first tick";
    EXPECT_NE(rows[0].data_get, "0");
    const int worst = app.WorstLatenessMs();
    std::cout << "[ heartbeat ] store locked for 4 s during a data session: worst lateness " << worst << " ms "
              << app.WorstLatenessAfter() << "\n";
    EXPECT_GE(worst, 0);
    EXPECT_LE(worst, kHeartbeatBoundMs) << app.WorstLatenessAfter();
    EXPECT_TRUE(app.Boxes().empty()) << "the row waited silently";
}

} // namespace
} // namespace nb::test
