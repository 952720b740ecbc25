/*
 * Checks that lists of hexadecimal USB id pairs parse with commas, semicolons, blanks and either
 * letter case.
 */
#include "core/card/usb_id.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

TEST(UsbIds, ParsesPairsAndSkipsWhatIsMalformed) {
    EXPECT_EQ(ParseUsbIds("12d1:1001"), (std::vector<UsbId>{{0x12d1, 0x1001}}));
    EXPECT_EQ(ParseUsbIds(" 12D1:1001, 05c6:6000;abcd:ef01 "),
              (std::vector<UsbId>{{0x12d1, 0x1001}, {0x05c6, 0x6000}, {0xabcd, 0xef01}}));
    // Each malformed entry is dropped alone, so the last still counts.
    EXPECT_EQ(ParseUsbIds("12d1:10011, zz:1, 12d1, :1001, 12d1:, 1:2"), (std::vector<UsbId>{{0x1, 0x2}}));
    EXPECT_TRUE(ParseUsbIds("").empty());
}

} // namespace
} // namespace nb
