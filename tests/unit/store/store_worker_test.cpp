// The store's work done off the caller's thread: history rows in order,
// with their phone-book names and call lengths, waiting out a file another
// program holds, told in the store's words when they cannot be written,
// and other work after the rows handed over before it.
#include "core/store/store_worker.h"
#include "core/store/history_rows.h"
#include "store_fixture.h"

#include <mutex>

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

} // namespace
} // namespace nb::test
