/*
 * Checks the text rules that the option files rest on. QuoteOptionWord and ReadOptionWord are
 * tested as a pair, the reader alone against pppd's word syntax, and then the three checks that
 * decide which values, dial numbers and entry names are let in at all. Quoting deals with quotes,
 * backslashes and hashes; what it is not trusted with, such as control characters, has to be
 * refused beforehand.
 */
#include "core/dialup/entry_name.h"
#include "core/dialup/option_words.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

TEST(OptionWords, QuotedValuesReadBackAsOneWord) {
    for (std::string value : {"plain", "with space", "a\"quote", "back\\slash", "hash#tag", "'single'", "",
                              "\\\"# mixed \" \\", "  lead and trail  "}) {
        // The extra word shows where the quoted one ends. For the empty value the reader must
        // still report a word, an empty one, and return false only at the end of the text.
        const std::string text = QuoteOptionWord(value) + " next";
        std::size_t pos = 0;
        std::string word;
        ASSERT_TRUE(ReadOptionWord(text, pos, word)) << value;
        EXPECT_EQ(word, value);
        ASSERT_TRUE(ReadOptionWord(text, pos, word));
        EXPECT_EQ(word, "next") << "the quoted value swallowed or split the next word: " << value;
        EXPECT_FALSE(ReadOptionWord(text, pos, word));
    }
}

TEST(OptionWords, ReaderFollowsPppdRules) {
    // Among the cases: # starts a comment even inside a word, neighbouring quoted pieces join into
    // one word, \x41 and octal \101 are both A, \s is a space, a backslash before a newline
    // removes both, and an open quote ends with the text.
    struct Case {
        std::string text;
        std::vector<std::string> words;
    } cases[] = {
        {"user joe # a comment\npassword x", {"user", "joe", "password", "x"}},
        {"a#b", {"a"}},
        {"'it''s'", {"its"}},
        {"\"a\\tb\\x41\\101\\s\"", {"a\tbAA "}},
        {"one\\\ntwo", {"onetwo"}},
        {"   \n\t  ", {}},
        {"\"unterminated", {"unterminated"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        std::size_t pos = 0;
        std::string word;
        while (ReadOptionWord(c.text, pos, word)) got.push_back(word);
        EXPECT_EQ(got, c.words) << c.text;
    }
}

TEST(OptionWords, SafeValuesRefuseWhatCouldEscapeAWord) {
    EXPECT_TRUE(IsSafeOptionValue("card\"user\\#1 x"));
    // 255 characters is the longest value accepted; 256 is refused below.
    EXPECT_TRUE(IsSafeOptionValue(std::string(255, 'a')));
    // The explicit length 5 keeps the NUL and the x after it; without it the string would end at
    // "nul" and be acceptable.
    for (std::string bad : {std::string("a\nnoauth"), std::string("a\rb"), std::string("tab\there"),
                            std::string("@/etc/shadow"), std::string(1100, 'a'), std::string(256, 'a'),
                            std::string("nul\0x", 5), std::string("del\x7f")}) {
        EXPECT_FALSE(IsSafeOptionValue(bad)) << bad;
    }
}

TEST(OptionWords, DialNumbersAllowOnlyDialCharacters) {
    for (const char* good : {"#777", "*99#", "+8613800138000", "0"}) EXPECT_TRUE(IsDialNumber(good)) << good;
    // An allowed number with one foreign character added is refused as a whole, not trimmed;
    // length counts too, with 129 digits being too many.
    for (std::string bad : {std::string(""), std::string("#777\n"), std::string("#777\"x"), std::string("12 34"),
                            std::string("ATD"), std::string("#777;"), std::string(129, '1')}) {
        EXPECT_FALSE(IsDialNumber(bad)) << bad;
    }
}

TEST(EntryName, RefusesNamesThatAreNotPlainFileNames) {
    // Spaces, non-ASCII letters, a single inner dot and a trailing dash are fine. A dot or dash is
    // refused only at the front, two dots in a row anywhere.
    for (const char* good : {"CDMA", "LUMO NB-3150", "中国电信", "a.b", "x-"}) EXPECT_TRUE(IsValidEntryName(good)) << good;
    for (std::string bad : {std::string(""), std::string("/"), std::string("a/b"), std::string(".."),
                            std::string("a..b"), std::string(".hidden"), std::string("-opt"),
                            std::string("tab\tname"), std::string("line\nbreak"), std::string(201, 'n')}) {
        EXPECT_FALSE(IsValidEntryName(bad)) << bad;
    }
}

} // namespace
} // namespace nb
