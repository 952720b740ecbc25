// The database file taken from under the running program: made read-only,
// deleted, or replaced by garbage. The program says what the store said,
// never crashes, and loses nothing that was stored.
#include "fault_run.h"
#include "mount_namespace.h"

#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <sqlite3.h>

namespace nb::test {
namespace {

constexpr auto kStartUp = 40s;

void startIdle(FaultRun& run) {
    run.Start();
    ASSERT_TRUE(run.app().WaitForEvent("activity 10", kStartUp)) << run.Trace();
    QThread::sleep(4);  // past the quiet start, so the card's rings count
}

TEST(StoreFaults, ReadOnlyFileRefusesTheRowWithTheStoresMessageAndKeepsTheRest) {
    if (!MountNamespaceReady()) GTEST_SKIP() << "no private mount namespace here (needs root)";
    FaultRun run;
    ASSERT_NO_FATAL_FAILURE(startIdle(run));
    const std::string db = run.app().DatabasePath();
    ASSERT_TRUE(MakeReadOnly(db));
    run.MissedCall("13800138000");
    EXPECT_TRUE(run.app().WaitForBox("attempt to write a readonly database", 15s)) << run.Trace();
    EXPECT_EQ(run.app().WaitForExit(2s), -100) << "the program goes on" << run.Trace();
    Release(db);
    run.ExpectSeededRowsIntact();
    EXPECT_EQ(NumbersIn(db, "phone_recept_no").size(), 1u);
}

TEST(StoreFaults, DeletedFileIsMadeAfreshAndTheNextRowLandsInIt) {
    FaultRun run;
    ASSERT_NO_FATAL_FAILURE(startIdle(run));
    const std::string db = run.app().DatabasePath();
    for (const char* tail : {"", "-wal", "-shm"}) std::remove((db + tail).c_str());
    run.MissedCall("13800138000");
    ASSERT_TRUE(run.app().WaitForRows("phone_recept_no", 1, 15s)) << run.Trace();
    EXPECT_EQ(NumbersIn(db, "phone_recept_no"), std::vector<std::string>{"13800138000"});
    EXPECT_EQ(IntegrityCheck(db), "ok");
    EXPECT_TRUE(run.app().Boxes().empty()) << run.Trace();
    EXPECT_EQ(run.app().WaitForExit(1s), -100) << "the program goes on";
}

TEST(StoreFaults, GarbageInPlaceOfTheFileRingsWithoutANameWithTheStoresMessageAndIsLeftAlone) {
    FaultRun run;
    ASSERT_NO_FATAL_FAILURE(startIdle(run));
    const std::string db = run.app().DatabasePath();
    const QByteArray garbage = QByteArray("not a database, ").repeated(512);
    {
        QFile replacement(QString::fromStdString(db + ".new"));
        ASSERT_TRUE(replacement.open(QIODevice::WriteOnly));
        replacement.write(garbage);
    }
    for (const char* tail : {"-wal", "-shm"}) std::remove((db + tail).c_str());
    ASSERT_EQ(std::rename((db + ".new").c_str(), db.c_str()), 0);
    // The caller cannot be looked up: the user is told why, and the call
    // rings on without a name.
    EXPECT_EQ(run.card().Control("ring 13800138000").rfind("OK", 0), 0u);
    EXPECT_TRUE(run.app().WaitForEvent("activity 7", 10s)) << run.Trace();
    EXPECT_TRUE(run.app().WaitForBox("file is not a database", 10s)) << run.Trace();
    EXPECT_EQ(run.app().WaitForExit(1s), -100) << "the program goes on";
    EXPECT_EQ(run.app().Boxes(), std::vector<std::string>{"file is not a database"});
    QFile left(QString::fromStdString(db));
    ASSERT_TRUE(left.open(QIODevice::ReadOnly));
    EXPECT_EQ(left.readAll(), garbage) << "the file the user had is not replaced";
}

// Another program holds db1.mdb for 6 s while a call comes in: the ring and
// the window go on while the name waits.
TEST(StoreFaults, AFileLockedElsewhereHoldsUpOnlyTheCallersName) {
    FaultRun run;
    ASSERT_NO_FATAL_FAILURE(startIdle(run));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(run.app().DatabasePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                  "UPDATE Contacts SET Notes = Notes WHERE 0;", nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(other);
    run.app().RestartHeartbeat();
    EXPECT_EQ(run.card().Control("ring 13800138000").rfind("OK", 0), 0u);
    EXPECT_TRUE(run.app().WaitForEvent("activity 7", 3s)) << run.Trace();
    // The look-up gives up after its busy wait and says so.
    EXPECT_TRUE(run.app().WaitForBox("database is locked", 6s)) << run.Trace();
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    const int worst = run.app().WorstLatenessMs();
    std::cout << "[ heartbeat ] store locked while a call rings: worst lateness " << worst << " ms\n";
    EXPECT_GE(worst, 0);
    EXPECT_LE(worst, kHeartbeatBoundMs);
    EXPECT_EQ(run.app().WaitForExit(0ms), -100) << "the program goes on";
    run.ExpectSeededRowsIntact();
}

} // namespace
} // namespace nb::test
