#include "store_fixture.h"

#include "core/store/sms_quarantine.h"

using namespace nb;

namespace {

class SmsQuarantineTest : public nb::test::StoreFixture {};

// The Result forms tell a kept record from a new one and a missing row from a
// failure; a failure carries SQLite's words and is left for the caller to show.
TEST_F(SmsQuarantineTest, TheResultFormsCarryTheStoresTextUnreported) {
    CSmsQuarantine quarantine(dir.Path());
    const QuarantinedRecord record{"", "10086", "2026-12-18,18:40", "07FF"};
    ASSERT_TRUE(quarantine.Keep(record));
    const Result<bool> again = quarantine.Keep(record);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again.value());
    const Result<std::vector<QuarantinedRecord>> rows = quarantine.Records();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows.value().size(), 1u);
    const Result<std::optional<QuarantinedRecord>> found = quarantine.Find(rows.value()[0].id);
    ASSERT_TRUE(found);
    EXPECT_EQ(found.value(), rows.value()[0]);
    EXPECT_FALSE(quarantine.Find("99").value());
    EXPECT_FALSE(quarantine.Remove("99").value());

    Raw("DROP TABLE sms_quarantine");
    for (const Failure& f : {quarantine.Keep(record).failure(), quarantine.Records().failure(),
                             quarantine.Find("1").failure(), quarantine.Remove("1").failure(),
                             quarantine.Clear().failure()}) {
        EXPECT_NE(f.code, 0);
        EXPECT_NE(f.message.find("no such table"), std::string::npos) << f.message;
    }
    EXPECT_TRUE(failures.empty());
}

// The integer forms keep their codes and report the failure.
TEST_F(SmsQuarantineTest, TheIntegerFormsKeepTheirCodesAndReport) {
    CSmsQuarantine quarantine(dir.Path());
    const QuarantinedRecord record{"", "", "", "0A0B"};
    EXPECT_EQ(quarantine.Add(record), 1);
    EXPECT_EQ(quarantine.Add(record), 0);
    QuarantinedRecord got{"untouched", "", "", ""};
    EXPECT_EQ(quarantine.Get("99", got), -1);
    EXPECT_EQ(got.id, "untouched");
    EXPECT_EQ(quarantine.Delete("99"), -1);
    EXPECT_TRUE(failures.empty());
    Raw("DROP TABLE sms_quarantine");
    std::vector<QuarantinedRecord> rows{record};
    EXPECT_EQ(quarantine.LoadAll(rows), -1);
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_EQ(quarantine.DeleteAll(), -1);
    EXPECT_EQ(failures.size(), 2u);
}

} // namespace
