// The database file taken from under the running program: made read-only,
// deleted, or replaced by garbage. The program says what the store said,
// never crashes, and loses nothing that was stored.
#include "fault_run.h"
#include "mount_namespace.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <thread>

namespace nb::test {
namespace {

constexpr auto kStartUp = 40s;

void startIdle(FaultRun& run) {
    run.app().ShortenRingQuiet();
    run.Start();
    ASSERT_TRUE(run.app().WaitForEvent("activity 10", kStartUp)) << run.Trace();
    run.app().WaitOutRingQuiet();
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

// Another program holds db1.mdb for 6 s while a call rings and is missed, a
// message is sent and another arrives: the window goes on while the caller's
// name, the rows and the message read wait for the file, and once it is free
// every row is there.
TEST(StoreFaults, AFileLockedElsewhereHoldsUpOnlyTheNameAndTheRows) {
    FaultRun run;
    ASSERT_NO_FATAL_FAILURE(startIdle(run));
    const auto lockedAt = std::chrono::steady_clock::now();
    OtherProgramsLock other(run.app().DatabasePath());
    run.app().RestartHeartbeat();
    const int idle = run.app().CountEvent("activity 10");
    run.MissedCall("13900000002");
    ASSERT_TRUE(run.app().WaitForEventCount("activity 10", idle + 1, 10s)) << run.Trace();
    for (const char* line : {"click SMS_SEND", "type 1000 13800138000", "type 1001 你好", "click 1002"})
        ASSERT_TRUE(run.Feed(line)) << line << run.Trace();
    ASSERT_TRUE(run.app().WaitForEventCount("activity 10", idle + 2, 30s)) << "the send ends" << run.Trace();
    // Read while the rows still wait: its store waits behind them.
    EXPECT_EQ(run.card().Control("sms 13900000001 锁着时收到").rfind("OK", 0), 0u);
    ASSERT_TRUE(run.Feed("click SMS_GET_READ")) << run.Trace();
    // The look-up gives up after its busy wait and says so; the rows wait on.
    EXPECT_TRUE(run.app().WaitForBox("database is locked", 6s)) << run.Trace();
    // The read is over on the card's side before the file is free.
    EXPECT_TRUE(PollUntil([&] { return run.card().StoredCount() == 0; }, 30s)) << run.Trace();
    std::this_thread::sleep_until(lockedAt + 6s);
    other.Release();
    EXPECT_TRUE(run.app().WaitForRows("phone_recept_no", 2, 30s)) << run.Trace();
    EXPECT_TRUE(run.app().WaitForRows("sms_send", 1, 30s)) << run.Trace();
    EXPECT_TRUE(run.app().WaitForRows("sms_get", 1, 30s)) << run.Trace();
    const int worst = run.app().WorstLatenessMs();
    std::cout << "[ heartbeat ] store locked while a call rings, a message is sent and one arrives: worst lateness " << worst
              << " ms\n";
    EXPECT_GE(worst, 0);
    EXPECT_LE(worst, kHeartbeatBoundMs);
    EXPECT_EQ(run.app().Boxes(), std::vector<std::string>{"database is locked"}) << "the rows waited silently";
    EXPECT_EQ(NumbersIn(run.app().DatabasePath(), "phone_recept_no"),
              (std::vector<std::string>{"13700000003", "13900000002"}));
    EXPECT_EQ(NumbersIn(run.app().DatabasePath(), "sms_send"), std::vector<std::string>{"13800138000"});
    EXPECT_EQ(NumbersIn(run.app().DatabasePath(), "sms_get"), std::vector<std::string>{"13900000001"});
    EXPECT_EQ(run.app().WaitForExit(0ms), -100) << "the program goes on";
    run.ExpectSeededRowsIntact();
}

// A row still waiting for the file when the program is told to end goes
// in before it ends.
TEST(StoreFaults, ARowWaitingForALockedFileIsWrittenBeforeTheProgramEnds) {
    FaultRun run;
    ASSERT_NO_FATAL_FAILURE(startIdle(run));
    OtherProgramsLock other(run.app().DatabasePath());
    const int idle = run.app().CountEvent("activity 10");
    run.MissedCall("13800138000");
    ASSERT_TRUE(run.app().WaitForEventCount("activity 10", idle + 1, 10s)) << run.Trace();
    run.app().Terminate();
    ASSERT_TRUE(run.app().WaitForEvent("ended 0", 10s)) << run.Trace();
    other.Release();
    EXPECT_EQ(run.app().WaitForExit(30s), 0) << run.Trace();
    EXPECT_EQ(NumbersIn(run.app().DatabasePath(), "phone_recept_no"),
              (std::vector<std::string>{"13700000003", "13800138000"}));
}

// A message sent while the disk is full: its row waits, the user is told
// once that the history is saved when there is room, and the next row the
// program writes after room came back takes it along, in its order.
TEST(StoreFaults, AMessageSentOnAFullDiskIsStoredOnceThereIsRoom) {
    if (!MountNamespaceReady()) GTEST_SKIP() << "a small disk needs a private mount namespace (root)";
    FaultRun run;
    const std::string folder = run.app().workdir();
    QDir().mkpath(QString::fromStdString(folder));
    ASSERT_TRUE(MountSmallDisk(folder, 8 << 20));
    ASSERT_NO_FATAL_FAILURE(startIdle(run));
    FillUp(folder);
    const int idle = run.app().CountEvent("activity 10");
    for (const char* line : {"click SMS_SEND", "type 1000 13800138000", "type 1001 盘满时发出", "click 1002"})
        ASSERT_TRUE(run.Feed(line)) << line << run.Trace();
    ASSERT_TRUE(run.app().WaitForEventCount("activity 10", idle + 1, 30s)) << "the send ends" << run.Trace();
    const std::string told = "磁盘已满，通话和短信记录暂时无法保存。磁盘有空余空间后将自动保存。";
    ASSERT_TRUE(run.app().WaitForBox(told, 15s)) << run.Trace();
    const std::string db = run.app().DatabasePath();
    EXPECT_TRUE(NumbersIn(db, "sms_send").empty());

    std::remove((folder + "/filler").c_str());
    run.MissedCall("13900000002");
    ASSERT_TRUE(run.app().WaitForRows("phone_recept_no", 2, 30s)) << run.Trace();
    EXPECT_EQ(NumbersIn(db, "sms_send"), std::vector<std::string>{"13800138000"});
    EXPECT_EQ(NumbersIn(db, "phone_recept_no"), (std::vector<std::string>{"13700000003", "13900000002"}));
    EXPECT_EQ(run.app().Boxes(), std::vector<std::string>{told}) << "told once" << run.Trace();
    EXPECT_EQ(run.app().WaitForExit(0ms), -100) << "the program goes on";
    run.ExpectSeededRowsIntact();
    run.app().Kill();
    Release(folder);
}

} // namespace
} // namespace nb::test
