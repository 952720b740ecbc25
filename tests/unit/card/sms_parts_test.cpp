/*
 * Checks cutting long SMS texts into numbered parts, reading a part's prefix back and splitting a
 * recipient list. The split test runs the whole path: each part must pass the block encoder, and
 * the parts without their prefixes must join to the original text.
 */
#include "core/card/sms_parts.h"

#include "core/card/sms_send_block.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(SmsPartsTest, LongTextsSplitIntoTheFewestPartsThatEachFit) {
    // A part holds 70 units, prefix included. For 700 letters, (1/11) to (9/11) leave 64 units
    // each and the last two 63, which makes room for 702; ten parts would hold only 639.
    const struct {
        std::string text;
        std::size_t parts;
    } cases[] = {
        {Repeat("a", 70), 1},
        {Repeat("字", 70), 1},
        {Repeat("a", 71), 2},
        {Repeat("字", 140), 3},
        {Repeat("a", 700), 11},
        {Repeat("😀", 35), 1},  // 70 units in surrogate pairs
        {Repeat("😀", 36), 2},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> parts = SplitSmsText(c.text);
        ASSERT_EQ(parts.size(), c.parts) << c.text.size();
        std::string joined;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            EXPECT_LE(SmsTextUnits(parts[k]), SmsSendBlock::kMaxUnits);
            SmsSendBlock block;
            EXPECT_EQ(EncodeSmsBlock("13800138000", parts[k], block), kSmsEncoded);
            // A text that fits whole carries no prefix.
            if (parts.size() == 1) {
                joined += parts[k];
                continue;
            }
            const auto prefix = ReadPartPrefix(parts[k]);
            ASSERT_TRUE(prefix);
            EXPECT_EQ(prefix->k, static_cast<int>(k + 1));
            EXPECT_EQ(prefix->n, static_cast<int>(parts.size()));
            joined += parts[k].substr(prefix->length);
        }
        EXPECT_EQ(joined, c.text);
    }
    EXPECT_EQ(SplitSmsText(Repeat("a", 71))[0], "(1/2)" + Repeat("a", 65));
    EXPECT_TRUE(SplitSmsText("").empty());
    EXPECT_TRUE(SplitSmsText("\xff\xfe").empty());
}

TEST(SmsPartsTest, OnlyAWellFormedPrefixIsAPart) {
    const auto p = ReadPartPrefix("(2/11)text");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->k, 2);
    EXPECT_EQ(p->n, 11);
    EXPECT_EQ(p->length, 6u);
    // The part number must run from 1 to the total, and a total of 1 is no split.
    for (const char* no : {"(0/2)x", "(3/2)x", "(1/1)x", "(a/2)x", "(1/2x", "1/2)x", "(/2)x", "(1/)x", "", "(1/2000)"})
        EXPECT_FALSE(ReadPartPrefix(no)) << no;
}

TEST(SmsPartsTest, RecipientsAreSplitOnCommasAndSemicolons) {
    EXPECT_EQ(SplitRecipients("13800138000, 13900139000;10086"),
              (std::vector<std::string>{"13800138000", "13900139000", "10086"}));
    // Full-width separators split too; blanks are trimmed and empty entries dropped.
    EXPECT_EQ(SplitRecipients(" 138，139；; ,"), (std::vector<std::string>{"138", "139"}));
    EXPECT_TRUE(SplitRecipients(" ; ").empty());
    EXPECT_EQ(SplitRecipients("+8613800138000"), std::vector<std::string>{"+8613800138000"});
    // Byte offsets just past the last separator, with a following blank not skipped; the
    // full-width one takes three bytes, hence 6.
    EXPECT_EQ(LastRecipientAt("138, 张"), 4u);
    EXPECT_EQ(LastRecipientAt("138；张"), 6u);
    EXPECT_EQ(LastRecipientAt("张三"), 0u);
}

} // namespace
} // namespace nb
