#include "store_fixture.h"

#include "core/store/net_time_table.h"

using namespace nb;

namespace {

class NetTimeTableTest : public nb::test::StoreFixture {};

TEST_F(NetTimeTableTest, RowsComeBackInAppendOrderAndCanBeEmptied) {
    CNetTimeTable table(dir.Path());
    std::vector<NetTimeRow> rows{{"x", "", "", "", ""}};
    ASSERT_EQ(table.LoadOrdered(rows), 1);
    EXPECT_TRUE(rows.empty());

    const NetTimeRow a{"", "2003:09:29,14:05:07", "2003:09:29,14:07:37", "1200", "-5"};
    const NetTimeRow b{"", "2003:09:29,14:07:37", "2003:09:29,14:08:00", "0", "2147483647"};
    ASSERT_EQ(table.Append(a), 1);
    ASSERT_EQ(table.Append(b), 1);
    ASSERT_EQ(table.LoadOrdered(rows), 1);
    ASSERT_EQ(rows.size(), 2u);
    NetTimeRow a1 = a, b2 = b;
    a1.record_id = "1";
    b2.record_id = "2";
    EXPECT_EQ(rows[0], a1);
    EXPECT_EQ(rows[1], b2);

    EXPECT_EQ(table.DeleteAll(), 1);
    ASSERT_EQ(table.LoadOrdered(rows), 1);
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(failures.empty());
}

// A session's row is stored early and rewritten; one the user cleared meanwhile comes back as a new row.
TEST_F(NetTimeTableTest, PutAddsThenRewritesByRecordId) {
    CNetTimeTable table(dir.Path());
    ASSERT_EQ(table.Append({"", "s0", "e0", "1", "1"}), 1);
    const Result<std::string> id = table.Put({"", "s", "s", "10", "20"});
    ASSERT_TRUE(id);
    EXPECT_EQ(id.value(), "2");
    const Result<std::string> again = table.Put({"2", "s", "e", "30", "40"});
    ASSERT_TRUE(again);
    EXPECT_EQ(again.value(), "2");
    Result<std::vector<NetTimeRow>> rows = table.Rows();
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows.value(), (std::vector<NetTimeRow>{{"1", "s0", "e0", "1", "1"}, {"2", "s", "e", "30", "40"}}));

    ASSERT_EQ(table.DeleteAll(), 1);
    const Result<std::string> cleared = table.Put({"2", "s", "f", "50", "60"});
    ASSERT_TRUE(cleared);
    rows = table.Rows();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows.value().size(), 1u);
    EXPECT_EQ(rows.value()[0].record_id, cleared.value());
    EXPECT_EQ(rows.value()[0].end_time, "f");
}

TEST_F(NetTimeTableTest, AFailureIsReportedAndKeepsTheCallersRows) {
    CNetTimeTable table(dir.Path());
    ASSERT_EQ(table.Append({"", "s", "e", "1", "2"}), 1);
    Raw("DROP TABLE net_time_record");
    std::vector<NetTimeRow> rows{{"kept", "", "", "", ""}};
    EXPECT_EQ(table.LoadOrdered(rows), -1);
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_EQ(table.Append({"", "s", "e", "1", "2"}), -1);
    EXPECT_EQ(table.DeleteAll(), -1);
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_NE(failures[0].message.find("no such table"), std::string::npos);
}

// The Result forms carry SQLite's code and words and leave reporting to the caller.
TEST_F(NetTimeTableTest, TheResultFormsCarryTheStoresTextUnreported) {
    CNetTimeTable table(dir.Path());
    ASSERT_TRUE(table.Add({"", "s", "e", "1", "2"}));
    const Result<std::vector<NetTimeRow>> rows = table.Rows();
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows.value().size(), 1u);
    Raw("DROP TABLE net_time_record");
    for (const Failure& f : {table.Rows().failure(), table.Add({"", "s", "e", "1", "2"}).failure(),
                             table.Clear().failure()}) {
        EXPECT_NE(f.code, 0);
        EXPECT_NE(f.message.find("no such table"), std::string::npos) << f.message;
    }
    EXPECT_TRUE(failures.empty());
}

} // namespace
