/*
 * Checks the contact table class by storing records through it in a SQLite file, then reading them
 * back through its own calls and, past it, with plain SQL. Most tests work on the fixture's
 * `contacts`; Add yields the key that the later calls need, and Raw and RawText reach the same
 * file directly. Results follow one convention: 1 for done, -1 for nothing found or nothing done,
 * 0 for a table name refused. The fixture's `failures` gathers the store's complaints, so a test
 * that ends with it empty also shows that a plain -1 was not reported as an error.
 */
#include "store_fixture.h"

#include "core/store/db_schema.h"

using namespace nb;
using nb::test::StoreFixture;

namespace {

// The running index and the column name make the values differ from column to column, so two
// swapped columns cannot compare equal. With tag "a", the column at index 0 gets "a-", its name,
// then "0".
ContactRecord EveryFieldFilled(const std::string& tag) {
    ContactRecord r;
    int i = 0;
    for (const ContactColumn& c : kContactColumns) r.*c.field = tag + "-" + std::string(c.name) + std::to_string(i++);
    return r;
}

class DbTableTest : public StoreFixture {};

TEST_F(DbTableTest, FirstUseCreatesTheFileWithAllItsTables) {
    std::vector<ContactRecord> rows;
    int count = 7;
    // This first call has to precede the raw queries: it is what brings the file and its tables
    // into being. An empty table answers -1, and count is reset from 7 to 0 rather than left
    // alone.
    EXPECT_EQ(contacts.LoadAll(rows, count), -1);
    EXPECT_EQ(count, 0);
    // The filter drops SQLite's internal tables and those of the text search. The names sort by
    // byte value, which puts the capital C of Contacts ahead of the lower-case ones.
    EXPECT_EQ(RawText("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' "
                      "AND name NOT LIKE 'search_text%' ORDER BY name"),
              "Contacts,net_time_record,phone_call,phone_recept_no,phone_recept_yes,sms_get,sms_quarantine,sms_send,"
              "sms_unread");
    EXPECT_EQ(RawText("PRAGMA user_version"), "2");
    EXPECT_EQ(RawText("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(RawText("SELECT group_concat(name) FROM pragma_table_info('sms_get')"),
              "ContactId,FirstName,LastName,Notes,PostalCode,CompanyName,WorkPhone,MobilePhone,FaxNumber,"
              "EmailAddress,HomePhone,BusinessCountry,BusinessState,BusinessCity,BusinessStreet,SmsTime");
    EXPECT_TRUE(failures.empty());
}

TEST_F(DbTableTest, AddThenGetGivesEveryFieldBackWithTheStoresKey) {
    ContactRecord first = EveryFieldFilled("a");
    first.ContactId = "999";  // ignored: the store assigns keys
    std::string k1 = Add(first);
    // A second row makes the read of k1 prove that the key selects the row, not merely that some
    // row comes back.
    std::string k2 = Add(EveryFieldFilled("b"));
    EXPECT_EQ(k1, "1");
    EXPECT_EQ(k2, "2");

    ContactRecord got;
    ASSERT_EQ(contacts.GetRecord(k1, got), 1);
    ContactRecord expected = first;
    expected.ContactId = k1;
    EXPECT_EQ(got, expected);
}

TEST_F(DbTableTest, TextOfAnyContentIsStoredAndMatchedLiterally) {
    // Quotes and SQL fragments would break or alter a statement built by joining strings. The
    // entry with a NUL passes its length, 3 + 1 + 6 = 10, because the constructor without a length
    // would stop at the NUL.
    const std::vector<std::string> texts = {
        "139'0000",
        "\" OR 1=1 --",
        "'); DROP TABLE Contacts; --",
        std::string("nul\0inside", 10),
        "line1\nline2\r\n",
        "\xff\xfe not utf-8 \xc3",
        "\xd5\xc5\xc8\xfd",  // GBK bytes from an old file
        "%s%d?1",
        "",
    };
    for (const std::string& t : texts) {
        ContactRecord r = Contact(t, t);
        r.Notes = t;
        std::string key = Add(r);
        ContactRecord got;
        ASSERT_EQ(contacts.GetRecord(key, got), 1);
        EXPECT_EQ(got.Notes, t);
        EXPECT_EQ(got.MobilePhone, t);
        // The empty text is stored and read back like the others, but a look-up by an empty number
        // matches nothing, so the search is skipped for it.
        if (t.empty()) continue;
        ContactRecord found;
        ASSERT_EQ(contacts.FindByNumber(t, found), 1) << t;
        EXPECT_EQ(found.ContactId, key);
    }
    // One row per text also shows that the DROP TABLE text was kept as data: the table is still
    // there to be counted.
    EXPECT_EQ(RawText("SELECT count(*) FROM Contacts"), std::to_string(texts.size()));
    EXPECT_TRUE(failures.empty());
}

TEST_F(DbTableTest, FindByNumberSearchesMobileThenWorkThenHome) {
    // Contact takes name, mobile, work and home number in that order. The keys run from 1 to 7 as
    // added, so "555" belongs to an older work number (key 1) and a newer mobile one (key 2), and
    // the mobile one must win.
    std::string workOwner = Add(Contact("work", "", "555"));
    std::string mobileOwner = Add(Contact("mobile", "555"));
    std::string homeOnly = Add(Contact("home", "", "", "777"));
    std::string twinA = Add(Contact("twinA", "888"));
    Add(Contact("twinB", "888"));
    Add(Contact("home first", "", "", "666"));
    std::string workLater = Add(Contact("work later", "", "666"));

    ContactRecord r;
    ASSERT_EQ(contacts.FindByNumber("555", r), 1);
    EXPECT_EQ(r.ContactId, mobileOwner);
    ASSERT_EQ(contacts.FindByNumber("777", r), 1);
    EXPECT_EQ(r.ContactId, homeOnly);
    // Within the same column the older row wins: twinA has key 4, twinB key 5.
    ASSERT_EQ(contacts.FindByNumber("888", r), 1);
    EXPECT_EQ(r.ContactId, twinA);
    ASSERT_EQ(contacts.FindByNumber("666", r), 1);
    EXPECT_EQ(r.ContactId, workLater) << "a work number beats an older home number";
    (void)workOwner;
}

TEST_F(DbTableTest, FindByNumberIsExactTextEqualityAndNeverMatchesAnEmptyNumber) {
    Add(Contact("x", "13900000000"));  // its work and home numbers are empty
    ContactRecord untouched = Contact("keep", "me");
    // In turn: a country prefix with and without the plus sign, a trailing blank, one digit too
    // few, and the empty text, which would otherwise match this row's empty work and home numbers.
    for (const char* n : {"+8613900000000", "8613900000000", "13900000000 ", "1390000000", ""}) {
        ContactRecord r = untouched;
        EXPECT_EQ(contacts.FindByNumber(n, r), -1) << n;
        EXPECT_EQ(r, untouched);
    }
}

TEST_F(DbTableTest, LoadAllGivesRowsInAppendOrder) {
    // The vector starts with three records to show that an empty table leaves it as it was. A
    // caller must therefore go by count or the result, not by rows.size().
    std::vector<ContactRecord> rows(3);
    int count = 9;
    EXPECT_EQ(contacts.LoadAll(rows, count), -1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(rows.size(), 3u);  // not set when empty

    // Added out of alphabetical order, so that sorting by name would give a, b, c and fail the
    // test.
    for (const char* n : {"c", "a", "b"}) Add(Contact(n, n));
    ASSERT_EQ(contacts.LoadAll(rows, count), 1);
    ASSERT_EQ(count, 3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].FirstName, "c");
    EXPECT_EQ(rows[1].FirstName, "a");
    EXPECT_EQ(rows[2].FirstName, "b");
    EXPECT_EQ(rows[2].ContactId, "3");
}

TEST_F(DbTableTest, UpdateRewritesTheFifteenColumnsOfThatRowOnly) {
    std::string k1 = Add(Contact("one", "1"));
    std::string k2 = Add(Contact("two", "2"));
    ContactRecord changed = EveryFieldFilled("new");
    changed.ContactId = k1;
    ASSERT_EQ(contacts.UpdateRecord(changed), 1);

    ContactRecord got;
    ASSERT_EQ(contacts.GetRecord(k1, got), 1);
    EXPECT_EQ(got, changed);
    ASSERT_EQ(contacts.GetRecord(k2, got), 1);
    EXPECT_EQ(got.FirstName, "two");
}

TEST_F(DbTableTest, AVanishedKeyGivesMinusOneAndLeavesTheCallersRecord) {
    std::string key = Add(Contact("gone", "1"));
    Add(Contact("stays", "2"));
    ASSERT_EQ(contacts.DeleteRecord(key), 1);

    // The record carries the deleted key but other content, so a failed read that cleared or
    // filled it would show in the comparison with `before`.
    ContactRecord mine = Contact("mine", "3");
    mine.ContactId = key;
    const ContactRecord before = mine;
    EXPECT_EQ(contacts.GetRecord(key, mine), -1);
    EXPECT_EQ(contacts.UpdateRecord(mine), -1);
    EXPECT_EQ(contacts.DeleteRecord(key), -1);
    EXPECT_EQ(mine, before);
    for (const char* k : {"", "abc", "-1", "99"}) EXPECT_EQ(contacts.GetRecord(k, mine), -1) << k;
    // A single name left shows that the failed update did not insert its record as a new row.
    EXPECT_EQ(RawText("SELECT group_concat(FirstName) FROM Contacts"), "stays");
    // A key is never handed out again, so a list that still holds it cannot hit a newer row.
    EXPECT_EQ(Add(Contact("later", "4")), "3");
    EXPECT_TRUE(failures.empty());
}

TEST_F(DbTableTest, AnAllEmptyContactIsAppended) {
    std::string key = Add(ContactRecord{});
    EXPECT_FALSE(key.empty());
    ContactRecord got;
    ASSERT_EQ(contacts.GetRecord(key, got), 1);
    ContactRecord expected;
    expected.ContactId = key;
    EXPECT_EQ(got, expected);
}

TEST_F(DbTableTest, NullAndNumericColumnsReadAsText) {
    Add(Contact("x", "1"));
    // Written around the store to get values it is not given as text: an explicit NULL, a number,
    // and columns left out altogether, such as Notes. Callers must get plain strings for these
    // too.
    Raw("INSERT INTO Contacts (FirstName, MobilePhone) VALUES (NULL, 42)");
    std::vector<ContactRecord> rows;
    int count = 0;
    ASSERT_EQ(contacts.LoadAll(rows, count), 1);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(rows[1].FirstName, "");
    EXPECT_EQ(rows[1].Notes, "");
    EXPECT_EQ(rows[1].MobilePhone, "42");
    EXPECT_EQ(rows[1].ContactId, "2");
}

TEST_F(DbTableTest, DeleteAllEmptiesOnlyItsOwnTable) {
    CDbTable calls(dir.Path(), "phone_call");
    std::string key;
    ASSERT_EQ(calls.AddRecord(Contact("c", "1"), key), 1);
    Add(Contact("a", "1"));
    Add(Contact("b", "2"));
    EXPECT_EQ(contacts.DeleteAll(), 1);
    // Emptying a table that is already empty still counts as done, unlike DeleteRecord, which
    // gives -1 when there is no such row.
    EXPECT_EQ(contacts.DeleteAll(), 1);
    std::vector<ContactRecord> rows;
    int count = 0;
    EXPECT_EQ(contacts.LoadAll(rows, count), -1);
    EXPECT_EQ(calls.LoadAll(rows, count), 1);
    EXPECT_EQ(count, 1);
}

TEST_F(DbTableTest, TableNamesComeOnlyFromTheFixedList) {
    CDbTable t;
    EXPECT_EQ(t.SetDirectory(dir.Path()), 1);
    EXPECT_EQ(t.SetFileName(kDatabaseFileName), 1);
    // The refused name leaves the object without a usable table, so the calls below give -1 and
    // report no failure. Once a listed name is set, the same object works without setting folder
    // or file again.
    EXPECT_EQ(t.SetTableName("Contacts; DROP TABLE sms_get"), 0);
    std::string key;
    ContactRecord r;
    std::vector<ContactRecord> rows;
    int count = 5;
    EXPECT_EQ(t.AddRecord(r, key), -1);
    EXPECT_EQ(t.FindByNumber("1", r), -1);
    EXPECT_EQ(t.LoadAll(rows, count), -1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(t.DeleteAll(), -1);
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(t.SetTableName("sms_get"), 1);
    EXPECT_EQ(t.AddRecord(r, key), 1);
}

TEST_F(DbTableTest, ProcessTablesPointAtTheFolderAndTheirTables) {
    SetUpProcessTables(dir.Path());
    // Each table gets one contact named after the table itself. An object pointing at the wrong
    // table would leave its own without that name, or put a second name into another's.
    const std::pair<CDbTable*, const char*> tables[] = {
        {&ContactsTable, "Contacts"}, {&SmsSendTable, "sms_send"}, {&SmsGetTable, "sms_get"},
        {&PhoneCallTable, "phone_call"}, {&PhoneReceptYesTable, "phone_recept_yes"},
        {&PhoneReceptNoTable, "phone_recept_no"}};
    for (auto [table, name] : tables) {
        EXPECT_EQ(table->TableName(), name);
        std::string key;
        EXPECT_EQ(table->AddRecord(Contact(name, "1"), key), 1);
        EXPECT_EQ(RawText(std::string("SELECT FirstName FROM ") + name), name);
    }
}

TEST(ContactNameTest, IsLastNameBlankFirstName) {
    ContactRecord r;
    r.LastName = "\xe5\xbc\xa0";
    r.FirstName = "\xe4\xb8\x89";
    EXPECT_EQ(ContactName(r), "\xe5\xbc\xa0 \xe4\xb8\x89");
    // The blank is kept even when both names are empty, so a caller cannot test the result for
    // emptiness to find a nameless contact.
    EXPECT_EQ(ContactName(ContactRecord{}), " ");
}

} // namespace
