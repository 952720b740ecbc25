// The store's work done off the caller's thread: history rows in order,
// with their phone-book names and call lengths, waiting out a file another
// program holds, kept through a full disk until there is room, told in the
// store's words when they cannot be written, and other work after the rows
// handed over before it.
#include "core/store/store_worker.h"
#include "core/store/history_rows.h"
#include "full_disk_vfs.h"
#include "store_fixture.h"

#include <mutex>
#include <thread>

namespace nb::test {
namespace {

using namespace std::chrono_literals;

class StoreWorkerTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        SetUpProcessTables(dir.Path());
        // The worker reports from its own thread.
        SetStoreFailureHandler([this](const StoreError& e) {
            std::lock_guard guard(lock);
            failures.push_back(e);
        });
    }
    void TearDown() override {
        FullDiskVfs::Set(DiskRoom::Free);
        EXPECT_TRUE(worker.WaitDone(30s));
        StoreFixture::TearDown();
    }
    std::vector<StoreError> Failures() {
        std::lock_guard guard(lock);
        return failures;
    }
    static ContactRecord Call(const std::string& number, const std::string& name = {}) {
        ContactRecord row = CallRow(number, 0);
        row.FirstName = name;
        return row;
    }
    // Holds db1.mdb as another program would, until Release.
    void Hold() {
        Add(Contact("a", "1"));  // the file and its tables come with the first use
        ASSERT_EQ(sqlite3_open(DbPath().c_str(), &holder), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE; UPDATE Contacts SET Notes = Notes WHERE 0", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
    }
    void Release() {
        sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
        holder = nullptr;
    }

    std::mutex lock;
    sqlite3* holder = nullptr;
    CStoreWorker worker;
};

TEST_F(StoreWorkerTest, RowsGoInInTheirOrderWithThePhoneBookNameAndTheLengthOfTheirCall) {
    Add(Contact("小明", "123"));
    const RowTicket first = worker.Append(PhoneCallTable, Call("123"));
    worker.Append(PhoneCallTable, Call("456", "given"));
    const RowTicket third = worker.Append(PhoneCallTable, Call("789"));
    worker.RecordLength(PhoneCallTable, first, 65);
    worker.RecordLength(PhoneCallTable, third, 3723);
    worker.RecordLength(PhoneCallTable, kNoRow, 1);
    std::string seen;
    worker.Run([&] { seen = RawText("SELECT count(*) FROM phone_call"); });
    ASSERT_TRUE(worker.WaitDone(30s));
    EXPECT_EQ(seen, "3") << "work runs after the rows handed over before it";
    EXPECT_EQ(RawText("SELECT MobilePhone || '|' || FirstName || '|' || Notes FROM phone_call ORDER BY ContactId"),
              "123| 小明|00:01:05,456|given|,789||01:02:03");
    EXPECT_TRUE(Failures().empty());
}

// Another program holds the file longer than the store's own busy wait:
// the rows wait for it, in order, and nobody is told of a failure.
TEST_F(StoreWorkerTest, AFileHeldElsewhereHoldsTheRowsUntilItIsFree) {
    SetBusyTimeoutMs(100);
    worker.SetBusyPatience(60s);
    ASSERT_NO_FATAL_FAILURE(Hold());
    const RowTicket missed = worker.Append(PhoneReceptNoTable, Call("13800138000"));
    worker.Append(SmsSendTable, MessageRow("13900000001", "好的", "2026-12-18,20:00"));
    worker.RecordLength(PhoneReceptNoTable, missed, 5);
    EXPECT_FALSE(worker.WaitDone(500ms)) << "written through another program's lock";
    Release();
    ASSERT_TRUE(worker.WaitDone(30s));
    EXPECT_EQ(RawText("SELECT MobilePhone || '|' || Notes FROM phone_recept_no"), "13800138000|00:00:05");
    EXPECT_EQ(RawText("SELECT Notes FROM sms_send"), "好的");
    EXPECT_TRUE(Failures().empty());
}

// A lock that outlasts the patience, and a store that cannot be written at
// all, are told once in the store's words; the next row goes in as usual.
TEST_F(StoreWorkerTest, ARowThatCannotBeWrittenIsToldAndTheNextGoesIn) {
    SetBusyTimeoutMs(100);
    worker.SetBusyPatience(300ms);
    ASSERT_NO_FATAL_FAILURE(Hold());
    const RowTicket refused = worker.Append(PhoneReceptNoTable, Call("1"));
    worker.RecordLength(PhoneReceptNoTable, refused, 5);
    ASSERT_TRUE(worker.WaitDone(30s));
    Release();
    worker.Append(CDbTable(dir.File("no-such-folder"), "phone_recept_no"), Call("2"));
    worker.Append(PhoneReceptNoTable, Call("3"));
    ASSERT_TRUE(worker.WaitDone(30s));
    EXPECT_EQ(RawText("SELECT MobilePhone || '|' || Notes FROM phone_recept_no"), "3|");
    const auto told = Failures();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].code & 0xff, SQLITE_BUSY);
    EXPECT_NE(told[0].message.find("locked"), std::string::npos);
    EXPECT_NE(told[1].message.find("unable to open"), std::string::npos);
}

// A full disk, and a spent quota, keep the rows in their order, the length
// of a call with its row; the user is told once, and nothing more when the
// rows go in with the next work after room came back.
TEST_F(StoreWorkerTest, RowsTheDiskHasNoRoomForWaitAndGoInInTheirOrderOnceThereIsRoom) {
    FullDiskVfs::Install();
    Add(Contact("a", "9")); // the file and its tables come with the first use
    for (const DiskRoom room : {DiskRoom::Full, DiskRoom::QuotaSpent}) {
        SCOPED_TRACE(room == DiskRoom::Full ? "full disk" : "quota");
        Raw("DELETE FROM phone_call; DELETE FROM sms_send");
        FullDiskVfs::Set(room);
        const RowTicket first = worker.Append(PhoneCallTable, Call("1"));
        worker.Append(SmsSendTable, MessageRow("2", "晚上见", "2026-12-18,20:00"));
        const RowTicket third = worker.Append(PhoneCallTable, Call("3"));
        worker.RecordLength(PhoneCallTable, first, 65);
        std::string seen;
        worker.Run([&] { seen = RawText("SELECT count(*) FROM phone_call"); });
        ASSERT_TRUE(worker.WaitDone(30s));
        EXPECT_EQ(seen, "0");
        const auto told = Failures();
        ASSERT_EQ(told.size(), 1u) << "told once for three rows";
        EXPECT_EQ(told[0].code, SQLITE_FULL);
        EXPECT_NE(told[0].message.find("磁盘已满"), std::string::npos) << told[0].message;

        FullDiskVfs::Set(DiskRoom::Free);
        worker.RecordLength(PhoneCallTable, third, 7);
        ASSERT_TRUE(worker.WaitDone(30s));
        EXPECT_EQ(RawText("SELECT group_concat(MobilePhone || '|' || Notes, ',') FROM "
                          "(SELECT * FROM phone_call ORDER BY ContactId)"),
                  "1|00:01:05,3|00:00:07");
        EXPECT_EQ(RawText("SELECT MobilePhone || '|' || Notes FROM sms_send"), "2|晚上见");
        EXPECT_EQ(Failures().size(), 1u);
        std::lock_guard guard(lock);
        failures.clear();
    }
}

// With nothing more handed over, the kept rows go in on the worker's own
// retry; the length of a call whose row is written waits the same way.
TEST_F(StoreWorkerTest, KeptRowsAreTriedAgainUntilThereIsRoom) {
    FullDiskVfs::Install();
    worker.SetRoomRetry(100ms);
    const RowTicket written = worker.Append(PhoneReceptYesTable, Call("1"));
    ASSERT_TRUE(worker.WaitDone(30s));
    FullDiskVfs::Set(DiskRoom::Full);
    worker.RecordLength(PhoneReceptYesTable, written, 5);
    worker.Append(PhoneReceptYesTable, Call("2"));
    ASSERT_TRUE(worker.WaitDone(30s)) << "a row kept for room holds up no one";
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(RawText("SELECT count(*) FROM phone_recept_yes"), "1");
    FullDiskVfs::Set(DiskRoom::Free);
    std::string stored;
    for (int i = 0; i < 100 && stored != "1|00:00:05,2|"; ++i) {
        std::this_thread::sleep_for(100ms);
        stored = RawText(
            "SELECT group_concat(MobilePhone || '|' || Notes, ',') FROM "
            "(SELECT * FROM phone_recept_yes ORDER BY ContactId)");
    }
    EXPECT_EQ(stored, "1|00:00:05,2|");
    EXPECT_EQ(Failures().size(), 1u);
}

// The close's last try: what still finds no room is counted, and goes in
// once there is.
TEST_F(StoreWorkerTest, TheLastTryCountsTheRowsStillWithoutRoom) {
    FullDiskVfs::Install();
    Add(Contact("a", "9"));
    FullDiskVfs::Set(DiskRoom::Full);
    worker.Append(SmsSendTable, MessageRow("1", "a", "2026-12-18,20:00"));
    worker.Append(SmsSendTable, MessageRow("1", "b", "2026-12-18,20:01"));
    EXPECT_EQ(worker.WriteKept(30s), std::optional<std::size_t>(2));
    FullDiskVfs::Set(DiskRoom::Free);
    EXPECT_EQ(worker.WriteKept(30s), std::optional<std::size_t>(0));
    EXPECT_EQ(RawText("SELECT group_concat(Notes, '') FROM (SELECT * FROM sms_send ORDER BY ContactId)"), "ab");
}

} // namespace
} // namespace nb::test
