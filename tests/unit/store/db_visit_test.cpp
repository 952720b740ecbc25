// VisitAll hands out LoadAll's rows one at a time in one reused record:
// nothing of a longer row may be left in the record for a shorter one.
#include "store_fixture.h"

#include "core/store/db_schema.h"

using namespace nb;
using nb::test::StoreFixture;

namespace {

class DbVisitTest : public StoreFixture {
protected:
    struct Visit {
        int result = 0;
        std::vector<std::size_t> expected;
        std::vector<ContactRecord> rows;
    };
    Visit VisitContacts() {
        Visit v;
        v.result = contacts.VisitAll([&v](std::size_t n) { v.expected.push_back(n); },
                                     [&v](ContactRecord& r) { v.rows.push_back(r); });
        return v;
    }
};

TEST_F(DbVisitTest, GivesTheRowsOfLoadAllInOrderWithNothingCarriedOver) {
    ContactRecord full;
    for (const ContactColumn& c : kContactColumns) full.*c.field = std::string(40, 'x') + std::string(c.name);
    Add(full);
    Add(ContactRecord{});  // every field empty, after one with every field long
    Add(Contact("third", "13900000003"));
    Raw("UPDATE Contacts SET Notes = NULL, SmsTime = NULL WHERE ContactId = 3");

    const Visit v = VisitContacts();
    std::vector<ContactRecord> loaded;
    int count = 0;
    ASSERT_EQ(contacts.LoadAll(loaded, count), 1);
    ASSERT_EQ(v.result, 1);
    EXPECT_EQ(v.expected, std::vector<std::size_t>{3});
    EXPECT_EQ(v.rows, loaded);
    ASSERT_EQ(v.rows.size(), 3u);
    ContactRecord empty;
    empty.ContactId = "2";
    EXPECT_EQ(v.rows[1], empty);
    EXPECT_EQ(v.rows[2].FirstName, "third");
    EXPECT_EQ(v.rows[2].Notes, "");
    EXPECT_TRUE(failures.empty());
}

TEST_F(DbVisitTest, EmptyBrokenOrUnknownTablesVisitNothing) {
    Visit v = VisitContacts();
    EXPECT_EQ(v.result, -1);
    EXPECT_TRUE(v.expected.empty());
    EXPECT_TRUE(v.rows.empty());

    CDbTable unknown(dir.Path(), "no_such_table");
    EXPECT_EQ(unknown.VisitAll([](std::size_t) { FAIL(); }, [](ContactRecord&) { FAIL(); }), -1);

    Raw("DROP TABLE Contacts");
    v = VisitContacts();
    EXPECT_EQ(v.result, -1);
    EXPECT_TRUE(v.rows.empty());
    EXPECT_EQ(failures.size(), 1u);  // the store's own complaint, shown once
}

} // namespace
