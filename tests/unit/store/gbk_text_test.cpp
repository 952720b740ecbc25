#include "core/store/gbk_text.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace nb {
namespace {

TEST(GbkText, LossyOnlyWhereGbkHasNoCharacter) {
    const struct { const char* utf8; const char* gbk; } cases[] = {
        {"", ""},
        {"abc 123", "abc 123"},
        {"张", "\xD5\xC5"},
        {"诸葛亮", "\xD6\xEE\xB8\xF0\xC1\xC1"},
        {"a\xF0\x9F\x98\x80" "b", "a?b"},              // an emoji
        {"\xE5\xBC\xA0\xF0\x9F\x98\x80", "\xD5\xC5?"},  // 张 and an emoji
        {"x\xFFy", "x?y"},                              // not UTF-8
        {"\xE5\xBC", "?"},                              // cut short
        {"\"'\n\t", "\"'\n\t"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToGbkLossy(c.utf8), c.gbk) << c.utf8;
}

TEST(GbkText, SortKeyIgnoresAsciiCaseOnly) {
    EXPECT_EQ(GbkSortKey("AbC"), "abc");
    // 丄 is 81 41: its trail byte looks like "A" and must not be lowered.
    EXPECT_EQ(GbkSortKey("丄"), "\x81\x41");
    std::vector<std::string> texts = {"丄", "Zeta", "_x", "alpha", "张", "", "ALPHB"};
    std::sort(texts.begin(), texts.end(),
              [](const std::string& x, const std::string& y) { return GbkSortKey(x) < GbkSortKey(y); });
    // Letters fold to lower case, so "_" (5F) comes before them; every GBK
    // character (lead byte 81 and up) after ASCII, by code value.
    EXPECT_EQ(texts, (std::vector<std::string>{"", "_x", "alpha", "ALPHB", "Zeta", "丄", "张"}));
}

} // namespace
} // namespace nb
