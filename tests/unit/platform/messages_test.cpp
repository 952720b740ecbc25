/*
 * Pins the message numbers: the table kAllMessages is compared as a whole with a list of offsets
 * from WM_USER, a few constants are checked against literal values, and the registered
 * RasDialEvent number is kept apart from the table. Adding or removing a table entry means
 * changing the offsets as well.
 */
#include "core/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace nb {
namespace {

TEST(Messages, ValuesAreUniqueAndExactlyTheTable) {
    const std::vector<UINT> offsets = {1,  3,  4,  5,  6,  8,  9,  11, 12, 13, 14, 15, 19, 20,
                                       21, 25, 26, 27, 28, 29, 30, 32, 33, 40, 41, 43, 44, 45,
                                       46, 47, 48, 49, 60, 61, 63, 70, 71, 72, 73, 75, 90, 130,
                                       141, 142, 150, 151, 152, 153, 154, 155, 170};
    std::set<UINT> expected;
    for (UINT o : offsets) expected.insert(WM_USER + o);

    std::set<UINT> values;
    std::set<std::string_view> names;
    for (const auto& m : kAllMessages) {
        // insert gives false in second when the value is already in the set, so a clash is
        // reported with the name of the later entry.
        EXPECT_TRUE(values.insert(m.value).second) << m.name << " shares its value";
        EXPECT_TRUE(names.insert(m.name).second) << m.name << " listed twice";
    }
    EXPECT_EQ(values, expected);
}

TEST(Messages, SpotValues) {
    // WM_USER is 0x400, so 0x42F is offset 47 in the list above.
    EXPECT_EQ(UM_PORT_FAILED, 0x42Fu);
    EXPECT_EQ(UM_DISCONNECT, 0x482u);
    EXPECT_EQ(UM_SPLASH_STEP, 0x42Bu);
    EXPECT_EQ(UM_SMS_READ, 0x429u);
    EXPECT_EQ(UM_RING, 0x405u);
}

TEST(Messages, RasDialEventIsARegisteredMessage) {
    EXPECT_EQ(RasDialEventMessage(), RegisterWindowMessage("RasDialEvent"));
    EXPECT_GE(RasDialEventMessage(), 0xC000u);
    for (const auto& m : kAllMessages) EXPECT_NE(m.value, RasDialEventMessage());
}

} // namespace
} // namespace nb
