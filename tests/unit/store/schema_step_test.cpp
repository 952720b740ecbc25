// A file written by the first version of the program is brought to the
// current one in place: once, in one transaction, keeping every row.
#include "core/store/schema_step.h"
#include "core/store/search_query.h"
#include "core/store/unread_marks.h"
#include "store_fixture.h"

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace nb;
using nb::test::StoreFixture;

namespace {

// The tables as the first version created them, with `rows` messages and
// calls in each history table; `version` 2 with the quarantine of the
// version made before the search index.
std::string VersionOneFile(int rows, int version = 1) {
    std::string sql = "PRAGMA journal_mode=WAL; BEGIN;";
    for (const char* t : {"Contacts", "sms_send", "sms_get", "phone_call", "phone_recept_yes", "phone_recept_no"})
        sql += std::string("CREATE TABLE ") + t +
               " (ContactId INTEGER PRIMARY KEY AUTOINCREMENT, FirstName TEXT, LastName TEXT, Notes TEXT,"
               " PostalCode TEXT, CompanyName TEXT, WorkPhone TEXT, MobilePhone TEXT, FaxNumber TEXT,"
               " EmailAddress TEXT, HomePhone TEXT, BusinessCountry TEXT, BusinessState TEXT, BusinessCity TEXT,"
               " BusinessStreet TEXT, SmsTime TEXT);";
    sql += "CREATE TABLE net_time_record (record_id INTEGER PRIMARY KEY AUTOINCREMENT, start_time TEXT,"
           " end_time TEXT, data_send TEXT, data_get TEXT);";
    sql += "CREATE INDEX Contacts_MobilePhone ON Contacts(MobilePhone);";
    sql += "INSERT INTO Contacts (FirstName, LastName, MobilePhone) VALUES ('三', '张', '+86 138-0013-8000');";
    sql += "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < " + std::to_string(rows) + ") ";
    sql += "INSERT INTO sms_get (FirstName, MobilePhone, Notes, SmsTime) SELECT '张 三', '13800138000', "
           "'old text ' || i, '2026-01-01,10:00' FROM n;";
    sql += "INSERT INTO sms_send (MobilePhone, Notes) SELECT MobilePhone, Notes FROM sms_get;";
    sql += "INSERT INTO phone_call (MobilePhone) SELECT MobilePhone FROM sms_get;";
    if (version == 2)
        sql += "CREATE TABLE sms_quarantine (id INTEGER PRIMARY KEY AUTOINCREMENT, number TEXT, time TEXT, bytes TEXT);";
    sql += "PRAGMA user_version=" + std::to_string(version) + "; COMMIT;";
    return sql;
}

class SchemaStepTest : public StoreFixture {
protected:
    int Rows(const char* table) {
        CDbTable t(dir.Path(), table);
        std::vector<ContactRecord> rows;
        int count = 0;
        t.LoadAll(rows, count);
        return count;
    }
};

TEST_F(SchemaStepTest, AVersionOneFileMigratesOnceAndKeepsEveryRow) {
    Raw(VersionOneFile(50));
    EXPECT_EQ(Rows("sms_get"), 50);
    EXPECT_EQ(RawText("PRAGMA user_version"), "2");
    EXPECT_EQ(Rows("sms_send"), 50);
    EXPECT_EQ(Rows("phone_call"), 50);
    EXPECT_EQ(Rows("Contacts"), 1);
    // Rows stored before were shown when they were read.
    EXPECT_EQ(UnreadCount(DbPath()), 0);
    std::vector<SearchHit> hits;
    ASSERT_EQ(SearchRows(DbPath(), "text 49", {"sms_get"}, hits), 1);
    EXPECT_EQ(hits, (std::vector<SearchHit>{{"sms_get", 49}}));

    // A second open leaves the step alone: what it built is not rebuilt.
    Raw("DELETE FROM search_text WHERE rowid % 8 = 2");
    EXPECT_EQ(Rows("sms_get"), 50);
    ASSERT_EQ(SearchRows(DbPath(), "text 49", {"sms_get"}, hits), 1);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(RawText("PRAGMA integrity_check"), "ok");
    EXPECT_TRUE(failures.empty());
}

TEST_F(SchemaStepTest, AVersionTwoFileWithoutTheIndexGetsIt) {
    Raw(VersionOneFile(3, 2));
    Raw("INSERT INTO sms_quarantine (number, time, bytes) VALUES ('10086', '2026-01-01,10:00', '00ff')");
    std::vector<SearchHit> hits;
    ASSERT_EQ(SearchRows(DbPath(), "old text 2", {"sms_get"}, hits), 1);
    EXPECT_EQ(hits, (std::vector<SearchHit>{{"sms_get", 2}}));
    EXPECT_EQ(RawText("SELECT count(*) FROM sms_quarantine"), "1");
    EXPECT_EQ(RawText("PRAGMA user_version"), "2");
}

TEST_F(SchemaStepTest, NewRowsAreUnreadAndIndexedUntilShownOrDeleted) {
    CDbTable inbox(dir.Path(), "sms_get");
    std::string first, second;
    ASSERT_EQ(inbox.AddRecord(Contact("", "13800138000"), first), 1);
    ContactRecord withText = Contact("", "13900139000");
    withText.Notes = "明天见";
    ASSERT_EQ(inbox.AddRecord(withText, second), 1);
    EXPECT_EQ(UnreadCount(DbPath()), 2);

    EXPECT_EQ(MarkRead(DbPath(), {std::stoll(first), 999}), 1);
    EXPECT_EQ(UnreadKeys(DbPath()), std::vector<long long>{std::stoll(second)});
    std::string third;
    ASSERT_EQ(inbox.AddRecord(withText, third), 1);
    EXPECT_EQ(MarkShown(DbPath(), "13900139000", "明天见"), 1);  // the newest of the two
    EXPECT_EQ(UnreadKeys(DbPath()), std::vector<long long>{std::stoll(second)});
    ASSERT_EQ(inbox.DeleteRecord(third), 1);

    ContactRecord changed = withText;
    changed.ContactId = second;
    changed.Notes = "后天见";
    ASSERT_EQ(inbox.UpdateRecord(changed), 1);
    std::vector<SearchHit> hits;
    SearchRows(DbPath(), "明天见", {"sms_get"}, hits);
    EXPECT_TRUE(hits.empty());
    SearchRows(DbPath(), "后天见", {"sms_get"}, hits);
    EXPECT_EQ(hits.size(), 1u);

    ASSERT_EQ(inbox.DeleteRecord(second), 1);
    EXPECT_EQ(UnreadCount(DbPath()), 0);
    SearchRows(DbPath(), "后天见", {"sms_get"}, hits);
    EXPECT_TRUE(hits.empty());
}

// The unread marks' Result forms carry SQLite's words and leave reporting to the caller.
TEST_F(SchemaStepTest, TheUnreadMarksResultFormsCarryTheStoresTextUnreported) {
    CDbTable inbox(dir.Path(), "sms_get");
    std::string key;
    ASSERT_EQ(inbox.AddRecord(Contact("", "13800138000"), key), 1);
    EXPECT_EQ(CountUnread(DbPath()).value(), 1);
    EXPECT_EQ(FindUnread(DbPath()).value(), std::vector<long long>{std::stoll(key)});
    Raw("DROP TABLE " + std::string(kUnreadTable));
    for (const Failure& f : {CountUnread(DbPath()).failure(), FindUnread(DbPath()).failure(),
                             ClearUnread(DbPath(), {std::stoll(key)}).failure(),
                             ClearShown(DbPath(), "13800138000", "").failure()}) {
        EXPECT_NE(f.code, 0);
        EXPECT_NE(f.message.find("no such table"), std::string::npos) << f.message;
    }
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(UnreadCount(DbPath()), -1);
    EXPECT_EQ(failures.size(), 1u);
}

TEST_F(SchemaStepTest, AMigrationKilledMidwayLeavesTheOldFileUsable) {
    Raw(VersionOneFile(100000));
    // Each round kills the step a little later; the last ones let it finish.
    for (int delayMs : {0, 2, 10, 40, 120, 400, 3000}) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            SetStoreFailureHandler([](const StoreError&) {});
            CDbTable table(dir.Path(), "sms_get");
            ContactRecord r;
            table.GetRecord("1", r);
            _exit(0);
        }
        usleep(static_cast<useconds_t>(delayMs) * 1000);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        EXPECT_EQ(RawText("PRAGMA integrity_check"), "ok");
        const std::string version = RawText("PRAGMA user_version");
        ASSERT_TRUE(version == "1" || version == "2") << version;
        // Either all of the step or none of it.
        EXPECT_EQ(RawText("SELECT count(*) FROM sqlite_master WHERE name='sms_unread'"), version == "2" ? "1" : "0");
        // What the first version's lists read is all there.
        EXPECT_EQ(RawText("SELECT count(*) FROM sms_get"), "100000");
        EXPECT_EQ(RawText("SELECT count(*) FROM phone_call"), "100000");
    }
    EXPECT_EQ(Rows("sms_send"), 100000);
    EXPECT_EQ(RawText("PRAGMA user_version"), "2");
    EXPECT_EQ(RawText("SELECT count(*) FROM search_text"), "300001");
}

} // namespace
