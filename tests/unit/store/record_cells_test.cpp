#include "core/store/record_cells.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

ContactRecord Addressed(std::string country, std::string state, std::string city, std::string street) {
    ContactRecord r;
    r.BusinessCountry = std::move(country);
    r.BusinessState = std::move(state);
    r.BusinessCity = std::move(city);
    r.BusinessStreet = std::move(street);
    return r;
}

TEST(RecordCells, AddressLoadedWithBlanksEditedWithProvinceAndCityTogether) {
    const ContactRecord r = Addressed("中国", "北京", "海淀", "中关村大街");
    EXPECT_EQ(AddressCell(r, AddressForm::Loaded), "中国 北京 海淀 中关村大街");
    EXPECT_EQ(AddressCell(r, AddressForm::Edited), "中国 北京海淀 中关村大街");
    // Empty parts keep their blanks, so the column's text still lines up.
    EXPECT_EQ(AddressCell(ContactRecord{}, AddressForm::Loaded), "   ");
    EXPECT_EQ(AddressCell(ContactRecord{}, AddressForm::Edited), "  ");
}

TEST(RecordCells, ColumnsInTheListsOrder) {
    ContactRecord r = Addressed("c", "s", "t", "st");
    r.ContactId = "9";
    r.LastName = "张";
    r.FirstName = "三";
    r.MobilePhone = "13900000000";
    r.HomePhone = "010-1*2";
    r.EmailAddress = "z@s.cn";
    r.WorkPhone = "020";
    r.PostalCode = "100080";
    r.Notes = "note";
    r.SmsTime = "03-09-29,14:05:07";
    const std::vector<std::string> book = {"张", "三", "13900000000", "010-1*2", "z@s.cn", "020", "c s t st", "100080"};
    EXPECT_EQ(ContactCells(r, AddressForm::Loaded), book);
    // A call row keeps its length in Notes.
    EXPECT_EQ(CallRowCells(r), (std::vector<std::string>{"13900000000", "张三", "03-09-29,14:05:07", "note"}));
    EXPECT_EQ(SmsRowCells(r), (std::vector<std::string>{"13900000000", "张三", "note", "03-09-29,14:05:07"}));
    EXPECT_EQ(ShownName(ContactRecord{}), "");
}

} // namespace
} // namespace nb
