#include "bytes.h"
#include "core/card/unsolicited_lines.h"

#include <gtest/gtest.h>

namespace nb {
namespace {
using test::Snapshot;

TEST(FindRing, NeedsTheNextLinesCrLf) {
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
        caller.fill('x');
        int length = 0;
        EXPECT_EQ(FindCallerIdLine(s.data(), s.size(), caller, length), c.at) << c.bytes;
        if (c.at < 0) continue;
        EXPECT_EQ(std::string(caller.data()), c.caller);
        EXPECT_EQ(length, c.length);
    }
}

// What the monitor drops once nothing in its buffer is an event: never a
// line that may still be completed by the next bytes.
TEST(SettledUnsolicitedBytes, KeepsWhatALineStillToComeMayNeed) {
    const std::string replies = "\r\n+CSQ: 31, 99\r\n\r\nOK\r\n";  // 22 bytes
    const std::string open(kMaxOpenCallerLine, '7');
    const std::pair<std::string, int> table[] = {
        {"\r\nOK\r\n", 0},                                      // too short to drop anything
        {replies + replies, 44 - 17},                             // all but the last 17
        {replies + "\r\nMISSED_CALL :", 37 - 17},                 // a token cut short stays whole
        {replies + "\r\nCNI: 138001380001234567", 24},            // an open caller-id line stays
        {replies + "\r\nCNI:" + open, 22 + 6 + kMaxOpenCallerLine - 17},  // one open too long is noise
    };
    for (const auto& [bytes, settled] : table) {
        Snapshot s(bytes);
        EXPECT_EQ(SettledUnsolicitedBytes(s.data(), s.size()), settled) << testing::PrintToString(bytes);
    }
}

} // namespace
} // namespace nb
