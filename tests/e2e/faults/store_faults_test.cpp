// The database file taken from under the running program: made read-only,
// deleted, or replaced by garbage. The program says what the store said,
// never crashes, and loses nothing that was stored.
#include "fault_run.h"
#include "mount_namespace.h"

#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>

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

TEST(StoreFaults, GarbageInPlaceOfTheFileEndsTheLookUpWithTheStoresMessageAndIsLeftAlone) {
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
    // Looking the caller up cannot go on without the phone book: the program
    // tells the store's message and ends, as it does for any broken store.
    EXPECT_EQ(run.card().Control("ring 13800138000").rfind("OK", 0), 0u);
    EXPECT_EQ(run.app().WaitForExit(20s), 1) << run.Trace();
    EXPECT_EQ(run.app().Boxes(), std::vector<std::string>{"file is not a database"});
    QFile left(QString::fromStdString(db));
    ASSERT_TRUE(left.open(QIODevice::ReadOnly));
    EXPECT_EQ(left.readAll(), garbage) << "the file the user had is not replaced";
}

} // namespace
} // namespace nb::test
