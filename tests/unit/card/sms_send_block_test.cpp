/*
 * Checks building the byte block that sends an SMS and writing it out in pieces. EncodeSmsBlock
 * fills a caller's block and returns a code, while EncodeSms returns either the block or a failure
 * that holds the refused value. WriteSmsBlock then hands the encoded bytes to a callback, whose
 * return value decides success.
 */
#include "core/card/sms_send_block.h"

#include <gtest/gtest.h>

#include <string>

namespace nb {
namespace {

// The explicit length keeps NUL bytes in the text. The caller must keep from + len inside the
// block.
std::string blockText(const SmsSendBlock& b, int from, int len) {
    return std::string(reinterpret_cast<const char*>(b.bytes.data()) + from, len);
}

TEST(EncodeSmsBlock, ThreeAsciiLetters) {
    SmsSendBlock b;
    ASSERT_EQ(EncodeSmsBlock("13800138000", "abc", b), kSmsEncoded);
    EXPECT_EQ(b.bytes[0], 0x07);
    // The second byte counts what follows it: 26 for the number fields, 6 for three UTF-16 units
    // and 1 for the closing zero. The two leading bytes bring the size to 35.
    EXPECT_EQ(b.bytes[1], 33);
    EXPECT_EQ(b.size, 35);
    // 11 digits, 2 blanks of padding, then the 13-blank field.
    EXPECT_EQ(blockText(b, 2, 26), "13800138000" + std::string(15, ' '));
    EXPECT_EQ(blockText(b, 28, 7), std::string("\0a\0b\0c\0", 7));
}

TEST(EncodeSmsBlock, SeventyCharactersFitSeventyOneDoNot) {
    SmsSendBlock b;
    std::string seventy;
    for (int k = 0; k < 70; ++k) seventy += "短";
    ASSERT_EQ(EncodeSmsBlock("10086", seventy, b), kSmsEncoded);
    // 26 + 70 * 2 + 1, and two more for the whole size.
    EXPECT_EQ(b.bytes[1], 167);
    EXPECT_EQ(b.size, 169);
    EXPECT_EQ(b.bytes[28], 0x77);  // 短 is U+77ED
    EXPECT_EQ(b.bytes[29], 0xED);

    // A refused text must leave the bytes of the earlier block untouched.
    const SmsSendBlock before = b;
    EXPECT_EQ(EncodeSmsBlock("10086", seventy + "a", b), kSmsTextTooLong);
    EXPECT_EQ(b.bytes, before.bytes);
    // An emoji counts as two units.
    EXPECT_EQ(EncodeSmsBlock("10086", seventy.substr(0, 69 * 3) + "😀", b), kSmsTextTooLong);
    EXPECT_EQ(SmsTextUnits("a😀"), 3);
}

// A refusal names its reason and carries what was refused, so it can be shown.
TEST(EncodeSmsBlock, ARefusalCarriesItsReasonAndTheRefusedValue) {
    struct Case {
        std::string number, text;
        int code;
        std::string refused;
    };
    for (const Case& c : {Case{"138 0013", "x", kSmsBadNumber, "138 0013"}, Case{"10086", "\xFF", kSmsBadText, "\xFF"},
                          Case{"10086", std::string(71, 'a'), kSmsTextTooLong, std::string(71, 'a')}}) {
        const Result<SmsSendBlock> r = EncodeSms(c.number, c.text);
        ASSERT_FALSE(r) << c.code;
        EXPECT_EQ(r.failure().code, c.code);
        EXPECT_EQ(r.failure().message, c.refused);
    }
    const Result<SmsSendBlock> done = EncodeSms("10086", "abc");
    ASSERT_TRUE(done);
    EXPECT_EQ(blockText(done.value(), 2, 5), "10086");
}

TEST(EncodeSmsBlock, NumbersThatDoNotFitAreRefused) {
    SmsSendBlock b;
    // Thirteen digits fill the number field with no padding; one more is refused.
    EXPECT_EQ(EncodeSmsBlock("1234567890123", "x", b), kSmsEncoded);
    EXPECT_EQ(blockText(b, 2, 13), "1234567890123");
    for (std::string_view bad : {"", "12345678901234", "138 0013", "1380\r\n", "1380\xC4\xE3"})
        EXPECT_EQ(EncodeSmsBlock(bad, "x", b), kSmsBadNumber) << testing::PrintToString(std::string(bad));
    EXPECT_EQ(EncodeSmsBlock("10086", "\xFF", b), kSmsBadText);
}

} // namespace
} // namespace nb

namespace nb {
namespace {

// Collects the piece sizes and also checks that the pieces, joined in order, give exactly the
// first size bytes of the block.
std::vector<int> piecesOf(const SmsSendBlock& b) {
    std::vector<int> pieces;
    std::string written;
    EXPECT_EQ(WriteSmsBlock(
                  [&](const std::uint8_t* bytes, int n) {
                      pieces.push_back(n);
                      written.append(reinterpret_cast<const char*>(bytes), n);
                      // 1 tells the writer that the piece went out.
                      return 1;
                  },
                  b, std::chrono::milliseconds(0)),
              1);
    EXPECT_EQ(written, std::string(reinterpret_cast<const char*>(b.bytes.data()), b.size));
    return pieces;
}

TEST(WriteSmsBlock, TenBytePieces) {
    SmsSendBlock b;
    ASSERT_EQ(EncodeSmsBlock("13800138000", "abc", b), kSmsEncoded);
    EXPECT_EQ(piecesOf(b), (std::vector{10, 10, 10, 5}));
    ASSERT_EQ(EncodeSmsBlock("13800138000", std::string(70, 'x'), b), kSmsEncoded);
    const auto pieces = piecesOf(b);
    // 169 bytes are sixteen pieces of 10 and one of 9.
    EXPECT_EQ(pieces.size(), 17u);
    EXPECT_EQ(pieces.back(), 9);
}

TEST(WriteSmsBlock, AFailedPieceIsReported) {
    SmsSendBlock b;
    ASSERT_EQ(EncodeSmsBlock("1", "abc", b), kSmsEncoded);
    int calls = 0;
    // The callback fails on the second of the four pieces this 35-byte block needs. Only the
    // result is checked, not how many calls were made.
    EXPECT_EQ(WriteSmsBlock([&](const std::uint8_t*, int) { return ++calls == 2 ? 0 : 1; }, b,
                            std::chrono::milliseconds(0)),
              0);
}

} // namespace
} // namespace nb
