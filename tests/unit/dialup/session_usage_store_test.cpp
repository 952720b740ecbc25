/*
 * Runs CSessionUsageStore on a database in a temporary folder. Its calls queue work on the shared
 * StoreWorker, so the helpers wait for the worker before they look at results. Rows from Tick and
 * Finish are read back through a CNetTimeTable opened separately, while allowance figures and
 * notices come back through ReadAllowance. The last test puts garbage where the database belongs
 * and expects an error report, zero usage and a notice that is still given.
 */
#include "core/dialup/session_usage_store.h"
#include "core/dialup/usage_note_table.h"
#include "core/store/net_time_table.h"
#include "core/store/store_error.h"
#include "core/store/store_worker.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <optional>

namespace nb {
namespace {

using namespace std::chrono_literals;

class SessionUsageStoreTest : public ::testing::Test {
protected:
    // Queued work uses the folder and objects of the test, so it has to be finished before they
    // are destroyed.
    void TearDown() override { EXPECT_TRUE(StoreWorker().WaitDone(30s)); }

    std::vector<NetTimeRow> Rows() {
        // Without this wait the rows just asked for might not be stored yet.
        EXPECT_TRUE(StoreWorker().WaitDone(30s));
        Result<std::vector<NetTimeRow>> rows = CNetTimeTable(temp.path()).Rows();
        EXPECT_TRUE(rows) << rows.failure().message;
        return rows ? rows.value() : std::vector<NetTimeRow>{};
    }
    AllowanceStart Read(bool wholeSession) {
        std::optional<AllowanceStart> got;
        // The callback writes into the local variable got, so this function must not return before
        // the worker is done.
        store.ReadAllowance(1, now, wholeSession, [&got](AllowanceStart start) { got = std::move(start); });
        EXPECT_TRUE(StoreWorker().WaitDone(30s));
        EXPECT_TRUE(got);
        return got.value_or(AllowanceStart{});
    }

    // temp comes before store because store takes its path; it is also destroyed after it.
    test::TempFolder temp;
    CSessionUsageStore store{temp.path(), {}};
    const std::time_t now = std::time(nullptr);
};

TEST_F(SessionUsageStoreTest, RowsGoToTheFoldersTableInTheOrderAsked) {
    // The first tick opens the row and the one kSecondsPerRewrite seconds later is the first to
    // rewrite it, hence one tick more than the period.
    for (int i = 1; i <= kSecondsPerRewrite + 1; ++i) store.Tick(100 * i, 1000 * i, now - 10 + i);
    std::vector<NetTimeRow> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].end_time, NetRecordTimeText(now - 10 + kSecondsPerRewrite + 1)) << "rewritten while it runs";
    store.Finish(5000, 50000, now);
    store.Reset();
    // Smaller counters than before are right here, because Reset has put the base back to zero.
    store.Tick(10, 10, now);
    rows = Rows();
    ASSERT_EQ(rows.size(), 2u) << "the next interval has a row of its own";
    EXPECT_EQ(rows[0].end_time, NetRecordTimeText(now));
    EXPECT_EQ(rows[0].data_get, "50000");
}

TEST_F(SessionUsageStoreTest, TheCycleLeavesOutTheOpenRowOnlyWhenTheSessionCountsWhole) {
    ASSERT_EQ(CNetTimeTable(temp.path())
                  .Append({"", NetRecordTimeText(now - 100), NetRecordTimeText(now - 90), "100", "900"}),
              1);
    store.Tick(3000, 7000, now);
    // The earlier row holds 100 + 900 = 1000 bytes and the open one 3000 + 7000 = 10000. When the
    // caller counts the session whole by itself, adding the open row would count it twice;
    // otherwise the total is 11000.
    EXPECT_EQ(Read(true).cycle.recorded.Bytes(), 1000) << "only the earlier session";
    EXPECT_EQ(Read(false).cycle.recorded.Bytes(), 11000) << "the stored part of this one too";
}

TEST_F(SessionUsageStoreTest, AMarkedNoticeIsReadBackForItsCycle) {
    // The 1 is the same first argument that Read passes to ReadAllowance, so the notice is marked
    // and looked up under one cycle.
    const CivilDate cycle = CyclePeriod(LocalCivilTime(now), 1).First();
    std::atomic<int> marked = 0;
    // Only queued here; Read below waits for the worker, so the mark is stored and the callback
    // has run by the time of the checks. The counter is atomic as the callback need not run on
    // this thread.
    store.MarkNotice(cycle, "data80", [&marked] { ++marked; });
    EXPECT_EQ(Read(true).noticed, std::vector<std::string>{"data80"});
    EXPECT_EQ(marked, 1);
}

TEST_F(SessionUsageStoreTest, AnUnreadableStoreSaysSoAndTheCycleCountsFromNothing) {
    { std::ofstream(temp / "db1.mdb") << std::string(4096, 'x'); }
    // Filled by the handler, so the handler is taken away again before this vector goes out of
    // scope.
    std::vector<std::string> told;
    SetStoreFailureHandler([&told](const StoreError& e) { told.push_back(e.message); });
    std::atomic<int> marked = 0;
    store.MarkNotice(CivilDate{}, "time100", [&marked] { ++marked; });
    const AllowanceStart start = Read(true);
    SetStoreFailureHandler(nullptr);
    EXPECT_EQ(start.cycle.recorded.Bytes(), 0);
    EXPECT_TRUE(start.noticed.empty());
    EXPECT_EQ(marked, 1) << "the notice is still given";
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told[0], "file is not a database");
}

} // namespace
} // namespace nb
