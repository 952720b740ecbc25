// Search over names, numbers and message texts of a small fixture book and
// history.
#include "core/store/search_query.h"
#include "store_fixture.h"

using namespace nb;
using nb::test::StoreFixture;

namespace {

class SearchQueryTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        ContactRecord zhang = Contact("三", "+8613800138000", "010-6552 1234");
        zhang.LastName = "张";
        Add(zhang);                                       // Contacts 1
        Add(Contact("Alice", "13900001111"));              // Contacts 2
        Message("13800138000", "张 三", "明天下午三点开会");  // sms_get 1
        Message("139 0000 1111", "Alice", "Lunch at noon? 🍜");  // sms_get 2
        Message("10086", "", "您的话费余额为 12.50 元");       // sms_get 3
    }

    void Message(const std::string& number, const std::string& name, const std::string& text) {
        CDbTable inbox(dir.Path(), "sms_get");
        ContactRecord r = Contact(name, number);
        r.Notes = text;
        std::string key;
        ASSERT_EQ(inbox.AddRecord(r, key), 1);
    }

    std::vector<SearchHit> Find(std::string_view query) {
        std::vector<SearchHit> hits;
        EXPECT_EQ(SearchRows(DbPath(), query, {"Contacts", "sms_get"}, hits), 1);
        return hits;
    }
};

TEST_F(SearchQueryTest, FindsNamesNumbersAndTextsAsTyped) {
    const SearchHit book1{"Contacts", 1}, book2{"Contacts", 2};
    const SearchHit msg1{"sms_get", 1}, msg2{"sms_get", 2}, msg3{"sms_get", 3};
    const struct {
        const char* query;
        std::vector<SearchHit> hits;
    } cases[] = {
        {"张三", {book1, msg1}},                 // a two-character name, with or without the stored blank
        {"张", {book1, msg1}},
        {"alice", {book2, msg2}},               // letters without regard to case
        {"ALI", {book2, msg2}},
        {"0013", {book1, msg1}},                // part of a number
        {"13800138000", {book1, msg1}},         // stored with +86 in the book
        {"+86 138 0013 8000", {book1, msg1}},   // typed with +86 and blanks
        {"138-0013-8000", {book1, msg1}},       // typed with dashes
        {"13900001111", {book2, msg2}},         // stored with blanks
        {"6552-1234", {book1}},                 // a work number
        {"下午三点", {msg1}},                    // Chinese text
        {"开会", {msg1}},
        {"🍜", {msg2}},                          // an emoji
        {"noon? 🍜", {msg2}},
        {"12.50", {msg3}},
        {"\"quoted\" OR *", {}},                // the index's own syntax taken literally
        {"nobody", {}},
        {"   ", {}},
    };
    for (const auto& c : cases) {
        std::vector<SearchHit> hits = Find(c.query);
        std::sort(hits.begin(), hits.end(), [](const SearchHit& a, const SearchHit& b) {
            return std::tie(a.table, a.key) < std::tie(b.table, b.key);
        });
        EXPECT_EQ(hits, c.hits) << c.query;
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(SearchQueryTest, KeepsToTheTablesAskedFor) {
    std::vector<SearchHit> hits;
    ASSERT_EQ(SearchRows(DbPath(), "13800138000", {"sms_get"}, hits), 1);
    EXPECT_EQ(hits, (std::vector<SearchHit>{{"sms_get", 1}}));
    ASSERT_EQ(SearchRows(DbPath(), "13800138000", {"no_such_table"}, hits), 1);
    EXPECT_TRUE(hits.empty());
}

TEST_F(SearchQueryTest, ABrokenFileIsReportedAndFindsNothing) {
    { std::ofstream(DbPath(), std::ios::binary | std::ios::trunc) << std::string(4096, 'x'); }
    std::vector<SearchHit> hits{{"sms_get", 9}};
    EXPECT_EQ(SearchRows(DbPath(), "张三", {"sms_get"}, hits), -1);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(failures.size(), 1u);
    // The Result form leaves the telling to its caller.
    const Result<std::vector<SearchHit>> found = FindSearchHits(DbPath(), "张三", {"sms_get"});
    ASSERT_FALSE(found);
    EXPECT_NE(found.failure().message.find("not a database"), std::string::npos) << found.failure().message;
    EXPECT_EQ(failures.size(), 1u);
}

} // namespace
