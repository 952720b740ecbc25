#include "core/store/phone_book_export.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string Dashes(int n) { return std::string(static_cast<std::size_t>(n), '-') + "\r\n"; }

// The header names in GBK.
const std::string kXing = "\xD0\xD5";                        // 姓
const std::string kMing = "\xC3\xFB";                        // 名
const std::string kMobile = "\xCA\xD6\xBB\xFA\xBA\xC5\xC2\xEB";  // 手机号码
const std::string kHome = "\xBC\xD2\xCD\xA5\xB5\xE7\xBB\xB0";    // 家庭电话
const std::string kEmail = "E_mail\xB5\xD8\xD6\xB7";             // E_mail地址
const std::string kWork = "\xB9\xA4\xD7\xF7\xB5\xE7\xBB\xB0";    // 工作电话
const std::string kAddress = "\xB5\xD8\xD6\xB7";                 // 地址
const std::string kPostal = "\xD3\xCA\xD5\xFE\xB1\xE0\xC2\xEB";  // 邮政编码

TEST(PhoneBookExport, EmptyListIsTheHeaderAnd79Dashes) {
    const std::string expected = "ID" + Blanks(3) + kXing + Blanks(3) + kMing + Blanks(3) + kMobile + Blanks(3) +
                                 kHome + Blanks(3) + kEmail + Blanks(3) + kWork + Blanks(3) + kAddress +
                                 Blanks(3) + kPostal + Blanks(3) + "\r\n" + Dashes(79);
    EXPECT_EQ(PhoneBookText({}), expected);
}

TEST(PhoneBookExport, ChineseCountsTwoBytesAndEveryFieldIsPadded) {
    ExportRow row;
    row.key = 7;
    row.cells = {"诸葛亮", "明", "13912345678", "", "a@b.cn", "", "中国 北京 海淀 x", "100080"};
    // Widths: 2, 6 (the six-byte surname), 2, 11, 8, 10, 8, 16, 8; dashes 71 + 27.
    const std::string header = "ID" + Blanks(3) + kXing + Blanks(7) + kMing + Blanks(3) + kMobile + Blanks(6) +
                               kHome + Blanks(3) + kEmail + Blanks(3) + kWork + Blanks(3) + kAddress +
                               Blanks(15) + kPostal + Blanks(3) + "\r\n";
    const std::string line = "7" + Blanks(4) + "\xD6\xEE\xB8\xF0\xC1\xC1" + Blanks(3) + "\xC3\xF7" + Blanks(3) +
                             "13912345678" + Blanks(3) + Blanks(11) + "a@b.cn" + Blanks(7) + Blanks(11) +
                             "\xD6\xD0\xB9\xFA \xB1\xB1\xBE\xA9 \xBA\xA3\xB5\xED x" + Blanks(3) + "100080" +
                             Blanks(5) + "\r\n";
    const std::string text = PhoneBookText({row});
    EXPECT_EQ(text, header + Dashes(98) + line);
    EXPECT_EQ(header.size(), 98u + 2);
    EXPECT_EQ(line.size(), 98u + 2);
}

TEST(PhoneBookExport, RowsInTheGivenOrderWithTheWidestKeyAndQuestionMarks) {
    ExportRow wide;
    wide.key = 123456;
    ExportRow odd;
    odd.key = 5;
    odd.cells[0] = "\xF0\x9F\x98\x80\"'";  // an emoji GBK lacks, and quotes
    // Widths: 6 for the key, 3 for the surname, the header lengths elsewhere;
    // 57 + 27 dashes.
    const std::string header = "ID" + Blanks(7) + kXing + Blanks(4) + kMing + Blanks(3) + kMobile + Blanks(3) +
                               kHome + Blanks(3) + kEmail + Blanks(3) + kWork + Blanks(3) + kAddress +
                               Blanks(3) + kPostal + Blanks(3) + "\r\n";
    const std::string emptyFromName = Blanks(5 + 11 + 11 + 13 + 11 + 7 + 11) + "\r\n";
    const std::string expected = header + Dashes(84) + "123456" + Blanks(3) + Blanks(6) + emptyFromName +
                                 "5" + Blanks(8) + "?\"'" + Blanks(3) + emptyFromName;
    EXPECT_EQ(PhoneBookText({wide, odd}), expected);
}

} // namespace
} // namespace nb
