// What a number field offers, asked of the store as the user types, and
// the demonstration's caller: found by name or number, a few entries at a
// time, and the store's words when it cannot be read.
#include "core/store/number_choices.h"
#include "store_fixture.h"

namespace nb::test {
namespace {

class NumberChoicesTest : public StoreFixture {
protected:
    std::vector<std::string> Offered(std::string_view part, std::size_t entries = 50) {
        const auto found = FindNumberChoices(contacts, part, entries);
        EXPECT_TRUE(found.ok()) << found.failure().message;
        std::vector<std::string> labels;
        if (found)
            for (const NumberChoice& c : found.value()) labels.push_back(c.label + "=" + c.number);
        return labels;
    }
};

TEST_F(NumberChoicesTest, AnEntryFoundByItsNameOrANumberOffersEachOfItsNumbers) {
    Add(Contact("三", "13800138000", "01062345678"));
    Add(Contact("四", "", "", "01087654321"));
    Add(Contact("", "13900139000"));
    EXPECT_EQ(Offered("三"), (std::vector<std::string>{"三  13800138000=13800138000", "三  01062345678=01062345678"}));
    EXPECT_EQ(Offered("8765"), std::vector<std::string>{"四  01087654321=01087654321"});
    EXPECT_EQ(Offered("139001"), std::vector<std::string>{"13900139000=13900139000"});
    EXPECT_EQ(Offered("1", 1).size(), 2u) << "one entry, both of its numbers";
    EXPECT_TRUE(Offered("nobody").empty());

    const auto broken = FindNumberChoices(CDbTable(dir.File("no-such-folder"), "Contacts"), "三", 50);
    ASSERT_FALSE(broken.ok());
    EXPECT_NE(broken.failure().message.find("unable to open"), std::string::npos);
    EXPECT_TRUE(failures.empty()) << "given back, not told";
}

TEST_F(NumberChoicesTest, TheFirstMobileNumberIsTheOldestEntrysThatHasOne) {
    const auto none = FirstMobileNumber(contacts);
    ASSERT_TRUE(none.ok()) << none.failure().message;
    EXPECT_EQ(none.value(), "");
    Add(Contact("work only", "", "01062345678"));
    Add(Contact("a", "13800138000"));
    Add(Contact("b", "13900139000"));
    const auto first = FirstMobileNumber(contacts);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first.value(), "13800138000");
}

} // namespace
} // namespace nb::test
