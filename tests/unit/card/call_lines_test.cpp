/*
 * Checks the searches for the call begin and call end lines, which return the offset of the line's
 * leading CR, or -1 unless the whole line is there.
 */
#include "bytes.h"
#include "core/card/call_lines.h"

#include <gtest/gtest.h>

namespace nb {
namespace {
using test::Snapshot;

constexpr std::string_view kBegin = "\r\nVOICE CALL : BEGIN\r\n";
constexpr std::string_view kEnd = "\r\nVOICE CALL : END : 000012\r\n";

TEST(CallLines, BeginNeedsItsWholeLine) {
    static_assert(kBegin.size() == kCallBeginLength);
    // "\r\nOK\r\n" is 6 bytes, hence offset 6. The cut to 21 of 22 bytes lacks only the last LF.
    const std::pair<std::string, int> table[] = {
        {std::string(kBegin), 0},
        {"\r\nOK\r\n" + std::string(kBegin), 6},
        {std::string(kBegin.substr(0, 21)), -1},
        {"\r\nVOICE CALL : END : 000012\r\n", -1},
        {"\r\nVOICE CALL : BEGIN", -1},
    };
    for (const auto& [bytes, at] : table) {
        Snapshot s(bytes);
        EXPECT_EQ(FindCallBegin(s.data(), s.size()), at) << testing::PrintToString(bytes);
    }
}

TEST(CallLines, EndCarriesTheCallLength) {
    static_assert(kEnd.size() == kCallEndLength);
    CallEndArea area;
    // Filled with x so that the string comparison passes only if the search itself ends the digits
    // with a zero.
    area.fill('x');
    Snapshot s("\r\nRING\r\n" + std::string(kEnd));
    EXPECT_EQ(FindCallEnd(s.data(), s.size(), area), 8);
    EXPECT_STREQ(area.data(), "000012");

    area.fill('x');
    Snapshot partial(kEnd.substr(0, 28));
    EXPECT_EQ(FindCallEnd(partial.data(), partial.size(), area), -1);
    EXPECT_EQ(area, CallEndArea{});  // zeroed before each search

    Snapshot begin(kBegin);
    EXPECT_EQ(FindCallEnd(begin.data(), begin.size(), area), -1);
}

} // namespace
} // namespace nb
