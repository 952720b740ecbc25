/*
 * Puts the store into situations where SQLite cannot work, such as a junk file, FIFOs, a missing
 * table or folder, a held lock, a read-only mount and a full disk. The tests check the return
 * values, the reported text and that data already stored survives. StoreFixture collects reported
 * failures in the list named failures, which the tests clear or count around the calls of
 * interest. The last test covers the opposite case, in which several threads create the file at
 * once and all must succeed.
 */
#include "store_fixture.h"

#include "scoped_mount.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace nb;

namespace {

using nb::test::ReadWholeFile;

class DbFailureTest : public nb::test::StoreFixture {
protected:
    // Runs every operation once; each must report the store's text and give
    // the documented result (none ends the program).
    void ExpectEveryOperationFails(CDbTable& table, const std::string& expectedText) {
        // Drops reports from the test's preparation, so that the count further down covers just
        // these calls.
        failures.clear();
        std::string key = "untouched";
        ContactRecord record;
        record.FirstName = "kept";
        // A failed look-up must leave the caller's record alone, not fill it halfway.
        const ContactRecord before = record;
        // Starts with two rows and an unrelated count to show what a failed LoadAll does: the
        // count becomes 0, the vector keeps its two rows.
        std::vector<ContactRecord> rows(2);
        int count = 5;

        EXPECT_EQ(table.AddRecord(record, key), -1);
        EXPECT_EQ(key, "untouched");
        EXPECT_EQ(table.FindByNumber("1", record), -1);
        EXPECT_EQ(table.GetRecord("1", record), -1);
        EXPECT_EQ(record, before);
        EXPECT_EQ(table.UpdateRecord(record), -1);
        EXPECT_EQ(table.DeleteRecord("1"), -1);
        EXPECT_EQ(table.LoadAll(rows, count), -1);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(rows.size(), 2u);
        EXPECT_EQ(table.DeleteAll(), -1);
        // One report for each of the seven calls above; an operation added to this helper raises
        // the number.
        ASSERT_EQ(failures.size(), 7u);
        for (const StoreError& e : failures) {
            EXPECT_NE(e.code, 0);
            EXPECT_NE(e.message.find(expectedText), std::string::npos) << e.message;
        }
    }
};

TEST_F(DbFailureTest, AFileOfRandomBytesIsReportedAndLeftAsItWas) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::string junk(16384, '\0');
    for (char& c : junk) c = static_cast<char>(rng());
    { std::ofstream(DbPath(), std::ios::binary) << junk; }

    ExpectEveryOperationFails(contacts, "not a database");
    // The contents must be unchanged even after the attempted writes and DeleteAll.
    EXPECT_EQ(ReadWholeFile(DbPath()), junk);
}

// SQLite would open a FIFO (or a device a link leads to) and put its
// journal beside it; such a file is refused before anything is opened.
TEST_F(DbFailureTest, AFifoInPlaceOfTheFileOrAtTheEndOfALinkIsRefusedAndNothingIsWrittenBesideIt) {
    ASSERT_EQ(mkfifo(DbPath().c_str(), 0600), 0);
    ExpectEveryOperationFails(contacts, "不是普通文件");

    ASSERT_EQ(::unlink(DbPath().c_str()), 0);
    const std::string elsewhere = dir.File("elsewhere");
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
    ASSERT_EQ(mkfifo((elsewhere + "/pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink((elsewhere + "/pipe").c_str(), DbPath().c_str()), 0);
    ExpectEveryOperationFails(contacts, "不是普通文件");
    // These are the endings SQLite adds to a database name for its side files; none may appear in
    // the folder the link leads to.
    for (const char* beside : {"/pipe-journal", "/pipe-wal", "/pipe-shm"}) {
        struct stat st {};
        EXPECT_NE(::stat((elsewhere + beside).c_str(), &st), 0) << beside;
    }
}

// A journal beside the file that is a FIFO fails every write with a bare
// I/O error; it is named instead, and the rows stay as they were.
TEST_F(DbFailureTest, AFifoInPlaceOfAJournalIsNamed) {
    const std::string key = Add(Contact("a", "1"));
    for (const char* journal : {"-wal", "-shm", "-journal"}) {
        const std::string at = DbPath() + journal;
        ::unlink(at.c_str());
        // The path was cleared first, since mkfifo fails on an existing name, and the earlier
        // writes may have left a side file there.
        ASSERT_EQ(mkfifo(at.c_str(), 0600), 0) << at;
        ExpectEveryOperationFails(contacts, at + " 不是普通文件");
        ASSERT_EQ(::unlink(at.c_str()), 0);
        // Once the FIFO is gone the same table object works again, so the refusal is no lasting
        // state.
        ContactRecord kept;
        EXPECT_EQ(contacts.GetRecord(key, kept), 1) << journal;
        EXPECT_EQ(kept.MobilePhone, "1");
    }
}

// The forms with a Result hand the store's text to the caller and show
// nothing; found, not found and failed stay apart.
TEST_F(DbFailureTest, TheResultFormsGiveTheStoresTextWithoutReportingIt) {
    const std::string key = Add(Contact("a", "1"));
    const Result<std::optional<ContactRecord>> found = contacts.Find("1");
    // Two layers to check: the result tells whether the read worked, the optional inside it
    // whether a row was found. For "2" the outer one is good and the inner one empty.
    ASSERT_TRUE(found);
    ASSERT_TRUE(found.value());
    EXPECT_EQ(found.value()->ContactId, key);
    const Result<std::optional<ContactRecord>> none = contacts.Find("2");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none.value());

    Raw("DROP TABLE Contacts");
    failures.clear();
    const Result<std::optional<ContactRecord>> failed = contacts.Find("1");
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.failure().message.find("no such table"), std::string::npos) << failed.failure().message;
    const Result<std::string> added = contacts.Add(Contact("b", "2"));
    ASSERT_FALSE(added);
    // Different operations on the same missing table carry the same SQLite code.
    EXPECT_EQ(added.failure().code, failed.failure().code);
    EXPECT_TRUE(failures.empty());
    // The integer form of the same look-up reports it.
    ContactRecord record;
    EXPECT_EQ(contacts.FindByNumber("1", record), -1);
    EXPECT_EQ(failures.size(), 1u);
    // An object without a table fails without text, shown to nobody.
    CDbTable refused(dir.Path(), "sqlite_master");
    const Result<bool> cleared = refused.Clear();
    ASSERT_FALSE(cleared);
    EXPECT_EQ(cleared.failure().message, "");
    EXPECT_EQ(refused.DeleteAll(), -1);
    EXPECT_EQ(failures.size(), 1u);
}

TEST_F(DbFailureTest, AMissingTableIsReported) {
    Add(Contact("a", "1"));
    Raw("DROP TABLE Contacts");
    const std::string before = RawText("SELECT count(*) FROM sms_get");
    ExpectEveryOperationFails(contacts, "no such table");
    // The missing table is not quietly created again, which would pass off lost contacts as an
    // empty phone book.
    EXPECT_EQ(RawText("SELECT count(*) FROM sqlite_master WHERE name='Contacts'"), "0");
    EXPECT_EQ(RawText("PRAGMA integrity_check"), "ok");
}

TEST_F(DbFailureTest, AFolderThatCannotHoldTheFileIsReported) {
    // Constructing the table object on a missing folder is harmless; the error comes with each
    // operation.
    CDbTable table(dir.File("no-such-folder"), "Contacts");
    ExpectEveryOperationFails(table, "unable to open");
}

TEST_F(DbFailureTest, ALockHeldPastTheTimeoutFailsWritesAndLosesNothing) {
    Add(Contact("before", "1"));
    // Short, so that the two blocked writes give up quickly.
    SetBusyTimeoutMs(150);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &holder), SQLITE_OK);
    // Takes the write lock from a second connection and leaves the transaction open, with a row in
    // it that is not committed.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE; INSERT INTO Contacts (FirstName) VALUES ('holder')",
                           nullptr, nullptr, nullptr), SQLITE_OK);

    std::string key = "untouched";
    EXPECT_EQ(contacts.AddRecord(Contact("blocked", "2"), key), -1);
    EXPECT_EQ(key, "untouched");
    EXPECT_EQ(contacts.DeleteAll(), -1);
    ASSERT_EQ(failures.size(), 2u);
    // Compares the primary code held in the low byte, so extended forms match too:
    // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
    EXPECT_EQ(failures[0].code & 0xff, SQLITE_BUSY);
    EXPECT_NE(failures[0].message.find("locked"), std::string::npos);
    // Readers still see the last committed state meanwhile.
    ContactRecord r;
    // SQLite lets readers go on beside an exclusive transaction in write-ahead mode; in the
    // rollback journal modes this look-up would be locked out.
    EXPECT_EQ(contacts.FindByNumber("1", r), 1);

    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(contacts.AddRecord(Contact("after", "3"), key), 1);
    // The holder's row went with the rollback and the blocked one was never stored.
    EXPECT_EQ(RawText("SELECT group_concat(FirstName) FROM Contacts"), "before,after");
}

TEST_F(DbFailureTest, AReadOnlyFileRefusesChangesAndStaysIntact) {
    const std::string data = dir.File("data");
    const std::string view = dir.File("view");
    mkdir(data.c_str(), 0755);
    mkdir(view.c_str(), 0755);
    // The file has to exist before the read-only view is made, as nothing can be created through
    // the view.
    CDbTable writable(data, "Contacts");
    std::string key;
    ASSERT_EQ(writable.AddRecord(Contact("stored", "1"), key), 1);

    auto mount = nb::test::ScopedMount::ReadOnlyView(data, view);
    if (!mount.Ok()) GTEST_SKIP() << mount.Error() << "; run as root to check a read-only file";

    CDbTable readOnly(view, "Contacts");
    const std::string bytes = ReadWholeFile(view + "/db1.mdb");
    failures.clear();
    EXPECT_EQ(readOnly.AddRecord(Contact("refused", "2"), key), -1);
    EXPECT_EQ(readOnly.DeleteRecord("1"), -1);
    EXPECT_EQ(readOnly.DeleteAll(), -1);
    EXPECT_EQ(failures.size(), 3u);
    EXPECT_EQ(ReadWholeFile(view + "/db1.mdb"), bytes);
    ContactRecord r;
    // Read through the writable path, to show that the stored row outlived the refused
    // DeleteRecord and DeleteAll.
    EXPECT_EQ(writable.GetRecord("1", r), 1);
    EXPECT_EQ(r.FirstName, "stored");
}

TEST_F(DbFailureTest, AFullDiskFailsTheAppendAndKeepsEarlierRows) {
    const std::string small = dir.File("small");
    mkdir(small.c_str(), 0755);
    // Of the 512 KiB the ballast takes 128, which leaves at most 384 for the database: fewer than
    // 50 rows of 8000 characters.
    auto mount = nb::test::ScopedMount::Tmpfs(small, "512k");
    if (!mount.Ok()) GTEST_SKIP() << mount.Error() << "; run as root to check a full disk";

    // Room given back afterwards, so the file can be opened and checked again.
    const std::string ballast = small + "/ballast";
    { std::ofstream(ballast, std::ios::binary) << std::string(128 * 1024, 'b'); }

    CDbTable table(small, "sms_get");
    std::vector<std::string> stored;
    std::string key;
    // A thousand rows would need about 8 MB, so the loop is expected to end by the break; the
    // limit just keeps it from running on if the disk does not fill.
    for (int i = 0; i < 1000; ++i) {
        ContactRecord r = Contact("row" + std::to_string(i), std::to_string(i));
        r.Notes = std::string(8000, static_cast<char>('a' + i % 26));
        if (table.AddRecord(r, key) != 1) break;
        stored.push_back(r.FirstName);
    }
    ASSERT_FALSE(stored.empty());
    ASSERT_LT(stored.size(), 1000u) << "the disk never filled";
    ASSERT_FALSE(failures.empty());
    // In the program's words, not SQLite's English that blames the database.
    EXPECT_TRUE(DiskFull(failures.back())) << failures.back().code;
    EXPECT_EQ(failures.back().message, "磁盘已满，无法保存。请腾出磁盘空间后再试。");

    std::remove(ballast.c_str());
    std::vector<ContactRecord> rows;
    int count = 0;
    ASSERT_EQ(table.LoadAll(rows, count), 1);
    // Rows reported as stored must all be there, and the one that failed must not appear as an
    // extra.
    ASSERT_EQ(rows.size(), stored.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].FirstName, stored[i]);
        EXPECT_EQ(rows[i].Notes, std::string(8000, static_cast<char>('a' + i % 26)));
    }
    // Opens the file directly, since RawText takes no path and looks at the fixture's own
    // database.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((small + "/db1.mdb").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

} // namespace

// Two windows' workers can be the first to open a file that was just
// removed: each must find the file made, none is refused as "locked".
TEST_F(DbFailureTest, ConnectionsThatFindTheFileMissingAtOnceAllGetTheSchema) {
    // Whether the threads really collide is a matter of timing, so the race is tried many times.
    constexpr int kRounds = 30;
    constexpr int kThreads = 6;
    for (int round = 0; round < kRounds; ++round) {
        // Removes the side files too, so that a round does not begin with a write-ahead log left
        // from the previous database.
        std::remove(DbPath().c_str());
        std::remove((DbPath() + "-wal").c_str());
        std::remove((DbPath() + "-shm").c_str());
        std::atomic<int> ready{0};
        // One slot per thread, made beforehand, so the threads can write without a lock.
        std::vector<std::string> refused(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                // Each thread counts itself in and waits for the others, so that all of them open
                // the missing file at nearly the same moment.
                ++ready;
                while (ready < kThreads) std::this_thread::yield();
                const Result<std::string> added = CDbTable(dir.Path(), "sms_get").Add(ContactRecord{});
                if (!added) refused[t] = added.failure().message;
            });
        }
        for (std::thread& t : threads) t.join();
        for (const std::string& text : refused) ASSERT_EQ(text, "") << "round " << round;
        // One row per thread: none was lost to another thread creating the file anew.
        ASSERT_EQ(RawText("SELECT count(*) FROM sms_get"), std::to_string(kThreads));
    }
}
