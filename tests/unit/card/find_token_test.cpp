/*
 * Checks the token search, which returns the offset two bytes before the token, where its leading
 * CR LF normally starts, or -1. Two bytes must also follow the token, but their values are not
 * examined.
 */
#include "core/card/at_command.h"

#include <gtest/gtest.h>

#include <string>

namespace nb {
namespace {

struct TokenCase {
    // Becomes part of the GoogleTest test name, so it must be unique and made of letters and
    // digits.
    const char* name;
    // A std::string with its own length, so that buffers can contain zero bytes.
    std::string buffer;
    const char* token;
    int expected;
};

class FindToken : public ::testing::TestWithParam<TokenCase> {};

TEST_P(FindToken, FindsOnlyFramedTokens) {
    const TokenCase& c = GetParam();
    EXPECT_EQ(FindTokenIn(reinterpret_cast<const std::uint8_t*>(c.buffer.data()), static_cast<int>(c.buffer.size()), c.token),
              c.expected);
}

using namespace std::string_literals;

// In "AT\\r\\r\\nOK\\r\\n" the token starts at 5, so the result is 3. "xxOKyy" gives 0 because any
// two bytes on either side will do.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindToken,
    ::testing::Values(
        TokenCase{"WholeReply", "\r\nOK\r\n", "OK", 0},
        TokenCase{"ClosingLfMissing", "\r\nOK\r", "OK", -1},
        TokenCase{"AtTheStart", "OK\r\n\r\n", "OK", -1},
        TokenCase{"AfterEcho", "AT\r\r\nOK\r\n", "OK", 3},
        TokenCase{"TwoOccurrencesFirstWins", "\r\nOK\r\n\r\nOK\r\n", "OK", 0},
        TokenCase{"OneByteBefore", "\nOK\r\n", "OK", -1},
        TokenCase{"OneByteAfter", "\r\nOK\r", "OK", -1},
        TokenCase{"OneByteAfterBehindAnEcho", "AT\r\r\nOK\r", "OK", -1},
        TokenCase{"ExactlyTwoAfterAnyBytes", "xxOKyy", "OK", 0},
        TokenCase{"LastPossiblePlace", "\r\n+CSQ: 31, 99\r\n\r\nOK\r\n", "OK", 16},
        TokenCase{"EmptyBuffer", "", "OK", -1},
        TokenCase{"CaseMatters", "\r\nok\r\n", "OK", -1},
        TokenCase{"NulBytesAreJustBytes", "\0\0\0\r\nOK\r\n"s, "OK", 3},
        TokenCase{"NoiseBefore", "\xff\xfe garbage\r\nSMSR\r\n", "SMSR", 10},
        TokenCase{"LongToken", "\r\nMISSED_CALL : 1\r\n", "MISSED_CALL : ", 0},
        TokenCase{"TokenNeedsAllItsBytes", "\r\nMISSED_CALL :", "MISSED_CALL : ", -1},
        TokenCase{"EmptyTokenNeverMatches", "\r\nOK\r\n", "", -1}),
    [](const ::testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

// 286 filler bytes and the 6 of the reply make 292, so the match ends exactly at the last byte.
TEST(FindTokenIn, FullPortBufferWithTheReplyAtTheEnd) {
    std::string buffer(286, 'x');
    buffer += "\r\nOK\r\n";
    ASSERT_EQ(buffer.size(), 292u);
    EXPECT_EQ(FindTokenIn(reinterpret_cast<const std::uint8_t*>(buffer.data()), 292, "OK"), 286);
    // A null buffer is refused even though the length says 10.
    EXPECT_EQ(FindTokenIn(nullptr, 10, "OK"), -1);
}

} // namespace
} // namespace nb
