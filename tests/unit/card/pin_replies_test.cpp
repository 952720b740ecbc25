/*
 * Checks the two readers of +RLOCK replies: whether a PIN was accepted, and how many attempts
 * remain. Both are given whole captured replies, some with the command's echo in front.
 */
#include "bytes.h"
#include "core/card/pin_replies.h"

#include <gtest/gtest.h>

namespace nb {
namespace {
using test::Snapshot;

constexpr std::string_view kPass = "\r\n+RLOCK:1,PASS,0x9000\r\n\r\nOK\r\n";
constexpr std::string_view kRemain3 = "\r\n+RLOCK:0,PASS,0x9000,PIN REMAIN CNT(3),PUK REMAIN CNT(10)\r\n\r\nOK\r\n";
constexpr std::string_view kRemain0 = "\r\n+RLOCK:0,FAIL,0x6983,PIN REMAIN CNT(0),PUK REMAIN CNT(10)\r\n\r\nOK\r\n";

// PASS and a complete OK line are both needed, though other lines such as RING may come between
// them. The cut to 29 of 30 bytes loses only the final LF.
TEST(PinAnswer, AcceptanceOnlyWithPassAndOk) {
    const std::pair<std::string, bool> table[] = {
        {std::string(kPass), true},
        {"AT+RLOCK=1,1234\r" + std::string(kPass), true},
        {"\r\n+RLOCK:1,FAIL,0x6983\r\n\r\nOK\r\n", false},
        {std::string(kPass.substr(0, 29)), false},  // the last LF still missing
        {"\r\n+RLOCK:1,PASS,0x9000\r\n\r\nRING\r\n\r\nOK\r\n", true},
        {"\r\n+RLOCK:1,PASS,0x9000\r\n\r\nERROR\r\n", false},
        {"", false},
    };
    for (const auto& [bytes, accepted] : table) {
        Snapshot s(bytes);
        EXPECT_EQ(IsPinAccepted(s.data(), s.size()), accepted) << testing::PrintToString(bytes);
    }
}

// Three outcomes are told apart: the count itself, 0 for a long enough reply without PASS, and -3
// for one that cannot be read. The 40-byte cut already contains "CNT(3)" and still gives -3.
TEST(PinAttempts, CountAfterPassFailureGivesZero) {
    const std::pair<std::string, int> table[] = {
        {std::string(kRemain3), 3},
        {"AT+RLOCK=0\r" + std::string(kRemain3), 3},
        {"\r\n+RLOCK:0,PASS,0x9000,PIN REMAIN CNT(12),PUK REMAIN CNT(10)\r\n\r\nOK\r\n", 12},
        {std::string(kRemain0), 0},
        {std::string(kRemain3.substr(0, 40)), -3},  // too short to read
        {"\r\n+RLOCK:0,PASS,0x9000,PIN REMAIN COUNT,PUK REMAIN COUNT\r\n\r\nOK\r\n\r\n", -3},
        {"\r\n+RLOCK:0,PASS,0x9000,PIN REMAIN CNT(x),PUK REMAIN CNT(10)\r\n\r\nOK\r\n", -3},
        {std::string(70, 'z'), 0},
    };
    for (const auto& [bytes, count] : table) {
        Snapshot s(bytes);
        EXPECT_EQ(ParsePinAttempts(s.data(), s.size()), count) << testing::PrintToString(bytes);
    }
}

} // namespace
} // namespace nb
