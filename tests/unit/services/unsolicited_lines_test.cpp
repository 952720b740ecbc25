/*
 * Runs two searches, for a RING line and for a CNI line, over tables of byte strings and checks
 * the offset found, or -1 where the line is absent or not yet complete.
 */
#include "bytes.h"
#include "services/unsolicited_lines.h"

#include <gtest/gtest.h>

namespace nb {
namespace {
using test::Snapshot;

TEST(FindRing, NeedsTheNextLinesCrLf) {
    // The offset is that of the CR LF before RING: in the third row the OK line takes 2 + 2 + 2 =
    // 6 bytes, so the match is at 6.
    const std::pair<std::string, int> table[] = {
        {"\r\nRING\r\n", -1},
        {"\r\nRING\r\n\r\n", 0},
        {"\r\nOK\r\n\r\nRING\r\n\r\nCNI: 1\r\n", 6},
        {"RING\r\n\r\n", -1},
        {"\r\nRINGING\r\n\r\n", -1},
    };
    for (const auto& [bytes, at] : table) {
        Snapshot s(bytes);
        EXPECT_EQ(FindRingLine(s.data(), s.size()), at) << testing::PrintToString(bytes);
    }
}

TEST(FindCallerId, NumberAsSentUpToItsLineEnd) {
    // at points to "CNI:" itself, after the leading CR LF. length runs from there to the line end:
    // 4 + 12 = 16 in the first row. In the last row the caller text is cut to 31 digits, while
    // length still counts all 40, giving 44.
    struct Case {
        std::string bytes;
        int at;
        std::string caller;
        int length;
    };
    const Case table[] = {
        {"\r\nCNI: 13800138000\r\n", 2, " 13800138000", 16},
        {"\r\nCNI: \r\n\r\nxxxxxxxxx", 2, " ", 5},            // withheld
        {"\r\nCNI: 13800138000\r", -1, "", 0},              // line not ended yet
        {"CNI: 1380\r\n", -1, "", 0},                       // fewer than 17 bytes
        {"\r\nCNI:" + std::string(40, '7') + "\r\n", 2, std::string(31, '7'), 44},
    };
    for (const auto& c : table) {
        Snapshot s(c.bytes);
        CallerText caller;
        // Filled with non-zero bytes so that a missing terminator would show in the comparison
        // below.
        caller.fill('x');
        int length = 0;
        EXPECT_EQ(FindCallerIdLine(s.data(), s.size(), caller, length), c.at) << c.bytes;
        if (c.at < 0) continue;
        EXPECT_EQ(std::string(caller.data()), c.caller);
        EXPECT_EQ(length, c.length);
    }
}

} // namespace
} // namespace nb
