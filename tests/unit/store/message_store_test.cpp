// The store behind the read page and the hub: what a read brings ends in
// sms_get with the sender's name, or in the quarantine; calls that rang get
// their rows.
#include "../card/record_bytes.h"
#include "core/store/store_worker.h"
#include "core/card/sms_record_parser.h"
#include "core/store/db_table.h"
#include "core/store/message_store.h"
#include "core/store/sms_spool_slot.h"
#include "core/store/unread_marks.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <vector>

namespace nb::test {
namespace {

// The store reads and writes through the process-wide tables, so SetUp must point them at this
// test's folder before a test touches them. `dir` is declared ahead of `store` and so outlives it.
class MessageStoreTest : public ::testing::Test {
protected:
    void SetUp() override { SetUpProcessTables(dir.Path()); }

    // As the reader leaves a record: its bytes in a slot of the spool, then parsed.
    FreshRecord Spool(const std::string& bytes, SmsRecord& record) {
        // The order matters: space is reserved in the spool file, filled, then finished, and the
        // slot's offset goes into the result. The parser gets the complete bytes, while the
        // returned copy lacks the last six; `bytes` must therefore be at least that long.
        CSpoolSlot slot;
        EXPECT_EQ(slot.Reserve(store.SpoolFile()), 0);
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        slot.Fill(data, static_cast<int>(bytes.size()));
        slot.Finish();
        ParseSmsRecord(data, static_cast<int>(bytes.size()), record);
        return {slot.Offset(), bytes.substr(0, bytes.size() - 6)};  // without the closing OK
    }
    static std::vector<ContactRecord> Rows(CDbTable& table) {
        // Rows are written in the background, so a table read straight after Receive or RecordCall
        // could miss them. The wait ends after 30 seconds with a failed check instead of hanging
        // the run.
        EXPECT_TRUE(StoreWorker().WaitDone(std::chrono::seconds(30))) << "rows still being written";
        std::vector<ContactRecord> rows;
        int count = 0;
        table.LoadAll(rows, count);
        return rows;
    }

    TempDir dir;
    CMessageStore store;
};

TEST_F(MessageStoreTest, AMessageReadIsStoredWithTheSendersNameAndShownOnlyWhenItWas) {
    ContactRecord zhang;
    zhang.FirstName = "张伟";
    zhang.MobilePhone = "13800138000";
    std::string key;
    ASSERT_EQ(ContactsTable.AddRecord(zhang, key), 1);
    // The same record arrives twice, first unseen and then shown. Both must be stored, but just
    // the first may count as unread.
    for (const bool shown : {false, true}) {
        SmsRecord record;
        const ReadMessage read = store.Receive(record, Spool(ExampleRecord(), record), shown);
        EXPECT_EQ(read.number, "13800138000");
        EXPECT_EQ(read.time, "2003-09-29,14:05");
        ASSERT_TRUE(read.text);
        EXPECT_EQ(*read.text, "你好");
        EXPECT_EQ(read.name, store.SenderName("13800138000"));
        EXPECT_FALSE(read.name.empty());
        EXPECT_EQ(read.stored.waiting, 0);
        EXPECT_FALSE(read.stored.lost);
    }
    // Rows waits for the worker, so it has to come before the unread count, which could otherwise
    // be taken too early.
    const auto rows = Rows(SmsGetTable);
    ASSERT_EQ(rows.size(), 2u) << "the same text twice is two messages";
    EXPECT_EQ(rows[0].FirstName, store.SenderName("13800138000"));
    EXPECT_EQ(UnreadCount(SmsGetTable.FilePath()), 1) << "the one read unseen stays unread";
}

TEST_F(MessageStoreTest, ARecordOfAnUnknownCodingGoesToTheQuarantineWithoutAName) {
    SmsRecord record;
    const ReadMessage read =
        store.Receive(record, Spool(RecordBytes({Number("10086"), Coding('9'), Stamp("200309291405"), Body("x")}), record), true);
    EXPECT_EQ(read.number, "10086");
    // No text is given for a coding the parser does not know, though the number is still read. The
    // message is kept out of sms_get yet not reported as lost.
    EXPECT_FALSE(read.text);
    EXPECT_TRUE(read.name.empty());
    EXPECT_FALSE(read.stored.lost);
    EXPECT_TRUE(Rows(SmsGetTable).empty());
}

TEST_F(MessageStoreTest, CallsThatRangGetARowInTheirTable) {
    // The flag picks the table: true for answered calls, false for missed ones. The ticket comes
    // back at once, while the row itself may be written later.
    const RowTicket answered = store.RecordCall(true, "13900000001", "李", "26-12-18,17:30:00");
    const RowTicket missed = store.RecordCall(false, "13900000002", "", "26-12-18,17:31:00");
    EXPECT_NE(answered, kNoRow);
    EXPECT_NE(missed, answered);
    const auto yes = Rows(PhoneReceptYesTable);
    const auto no = Rows(PhoneReceptNoTable);
    ASSERT_EQ(yes.size(), 1u);
    ASSERT_EQ(no.size(), 1u);
    EXPECT_EQ(yes[0].MobilePhone, "13900000001");
    EXPECT_EQ(yes[0].FirstName, "李");
    EXPECT_EQ(yes[0].SmsTime, "26-12-18,17:30:00");
    EXPECT_EQ(no[0].MobilePhone, "13900000002");
}

} // namespace
} // namespace nb::test
