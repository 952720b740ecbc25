/*
 * Checks how stored message records become readable UTF-8 and how the text codec underneath
 * converts between encodings. Records are filled in by hand, passed to the body, time and sender
 * functions, and compared with exact bytes. The codec tests go the other way too, from UTF-8 to
 * UTF-16 or GBK and back, and pin down which input is refused rather than replaced.
 */
#include "core/platform/text_codec.h"
#include "core/card/sms_text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace nb {
namespace {

// The body must fit in userData, and its size in the one-byte length field; nothing here checks
// either.
SmsRecord recordWith(char coding, std::string_view body) {
    SmsRecord r;
    r.coding[1] = static_cast<std::uint8_t>(coding);
    r.dataLength = static_cast<std::uint8_t>(body.size());
    std::memcpy(r.userData, body.data(), body.size());
    return r;
}

struct DecodeCase {
    const char* name;
    char coding;
    std::string body;
    // No value means the coding is not one the decoder knows, which differs from an empty body:
    // that decodes to an empty string.
    std::optional<std::string> text;
};

class DecodeSmsTextTable : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeSmsTextTable, ByCoding) {
    const auto& c = GetParam();
    EXPECT_EQ(DecodeSmsText(recordWith(c.coding, c.body)), c.text);
}

// Bodies with zero bytes are built with an explicit length, because a plain literal would end at
// the first zero. In the surrogate case D8 3D DE 00 is one pair and gives a single four-byte UTF-8
// character.
INSTANTIATE_TEST_SUITE_P(
    Bodies, DecodeSmsTextTable,
    testing::Values(
        DecodeCase{"ucs2", '4', "\x4F\x60\x59\x7D", "你好"},
        DecodeCase{"ucs2_odd_length_drops_last_byte", '4', std::string("\x4F\x60\x59\x7D\x00", 5), "你好"},
        DecodeCase{"ucs2_ascii", '4', std::string("\0H\0i", 4), "Hi"},
        DecodeCase{"surrogate_pair_is_one_character", '4', std::string("\xD8\x3D\xDE\x00", 4), "\xF0\x9F\x98\x80"},
        DecodeCase{"lone_high_surrogate", '4', std::string("\xD8\x3D\0A", 4), "\xEF\xBF\xBD" "A"},
        DecodeCase{"lone_low_surrogate", '4', std::string("\xDE\x00", 2), "\xEF\xBF\xBD"},
        DecodeCase{"high_surrogate_at_end", '4', std::string("\0A\xD8\x3D", 4), "A\xEF\xBF\xBD"},
        DecodeCase{"gbk", '2', "\xC4\xE3\xBA\xC3 ok", "你好 ok"},
        DecodeCase{"gbk_truncated_lead_byte", '2', "ab\xC4", "ab\xEF\xBF\xBD"},
        DecodeCase{"empty", '4', "", ""},
        DecodeCase{"ucs2_ends_at_its_first_zero_character", '4', std::string("\x00\x58\x00\x00\x00\x59", 6), "X"},
        DecodeCase{"ucs2_zero_bytes_inside_characters_do_not_end_it", '4', std::string("\x00\x41\x4F\x00", 4),
                   "A\xE4\xBC\x80"},
        DecodeCase{"gbk_ends_at_its_first_zero_byte", '2', std::string("\x38\x62\x69\x74\x00\x74\x61\x69\x6C", 9),
                   "8bit"},
        DecodeCase{"unknown_coding", '0', "abc", std::nullopt},
        DecodeCase{"no_coding", '\0', "abc", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormatSmsTime, FullAndShortStamps) {
    const std::pair<std::string, std::string> table[] = {
        {"200309291405", "2003-09-29,14:05"},
        {"20030929", "2003-09-29,:"},
        {"200", "200--,:"},
        {"", "--,:"},
        {"2003\x01" "9291405", "2003-\xEF\xBF\xBD" "9-29,14:05"},
    };
    // The separators are written even when the digits run out, so "200" gives "200--,:".
    for (const auto& [stamp, text] : table) {
        SmsRecord r;
        std::memcpy(r.timeStamp, stamp.data(), stamp.size());
        EXPECT_EQ(FormatSmsTime(r), text) << stamp;
    }
}

TEST(SmsSender, NumberAsTextWithoutNonAsciiBytes) {
    SmsRecord r;
    std::memcpy(r.number, "13800138000", 11);
    EXPECT_EQ(SmsSender(r), "13800138000");
    std::memset(r.number, 'x', SmsRecord::kMaxNumber);  // the longest, no room lost
    EXPECT_EQ(SmsSender(r).size(), static_cast<std::size_t>(SmsRecord::kMaxNumber));
    // The byte C4 alone is not ASCII, so it comes out as the three-byte replacement character.
    r.number[0] = '\xC4';
    EXPECT_EQ(SmsSender(r).substr(0, 3), "\xEF\xBF\xBD");
}

TEST(TextCodec, Utf8RoundTripThroughUtf16AndGbk) {
    const std::string text = "短信 test ✓ 😀";
    const auto units = Utf8ToUtf16(text);
    ASSERT_TRUE(units);
    EXPECT_EQ(units->size(), 12u);  // the emoji takes two units
    std::string be;
    // Splits each unit high byte first, the order Utf16BeToUtf8 reads.
    for (char16_t u : *units) {
        be += static_cast<char>(u >> 8);
        be += static_cast<char>(u & 0xFF);
    }
    EXPECT_EQ(Utf16BeToUtf8(reinterpret_cast<const std::uint8_t*>(be.data()), be.size()), text);

    const auto gbk = Utf8ToGbk("短信 test");
    ASSERT_TRUE(gbk);
    EXPECT_EQ(GbkToUtf8(*gbk), "短信 test");
    EXPECT_FALSE(Utf8ToGbk("😀"));  // GBK has no emoji: refused, never '?'
}

TEST(TextCodec, InvalidUtf8IsRefused) {
    // In turn: an overlong zero, an encoded surrogate, a character cut short, a byte that UTF-8
    // never uses, and a code point above U+10FFFF.
    for (std::string_view bad : {"\xC0\x80", "\xED\xA0\x80", "abc\xE4\xBD", "\xFF", "\xF4\x90\x80\x80"}) {
        EXPECT_FALSE(Utf8ToUtf16(bad)) << testing::PrintToString(std::string(bad));
        EXPECT_FALSE(Utf8ToGbk(bad));
    }
}

} // namespace
} // namespace nb
