/*
 * Checks that IniDocument reads back what it writes, accepts files typed by hand, and edits
 * entries without disturbing the order of the rest. Set, Get and Remove work on the parsed form;
 * Text turns it into the file's contents and Parse back again.
 */
#include "core/settings/ini_document.h"

#include <gtest/gtest.h>

using namespace nb;

namespace {

TEST(IniDocumentTest, AnyValueSurvivesARewriteAsOneEntry) {
    // Chosen to strain a line-based format: one value would open a new section if its line break
    // were written raw, one holds a backslash and an n that must not become a line break, and the
    // last is not valid UTF-8.
    const std::string values[] = {
        "plain", "", "C:\\Program Files\\ring.wav", "\"quoted\"", " blank ends ", "two\nlines\r\n",
        "x\n[SOFTWARE\\LUMO\\NB-3150\\1.00.000\\net]\nUserPassword=stolen", "a=b;c#d", "\\n literally",
        "\xe9\x93\x83\xe5\xa3\xb0", "\xff\xfe",
    };
    IniDocument doc;
    for (size_t i = 0; i < std::size(values); ++i) doc.Set("S", "v" + std::to_string(i), values[i]);
    auto again = IniDocument::Parse(doc.Text());
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->HasSection("SOFTWARE\\LUMO\\NB-3150\\1.00.000\\net"));
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(again->Get("S", "v" + std::to_string(i)), values[i]) << i;
    // A second writing gives the same text, so repeated saves do not pile up escapes.
    EXPECT_EQ(again->Text(), doc.Text());
}

TEST(IniDocumentTest, ReadsHandWrittenFiles) {
    // Covers a byte order mark, comments, blanks around names and values, mixed line ends and a
    // last line without one. Names match in any case, and the first of two equal keys wins.
    auto doc = IniDocument::Parse("\xEF\xBB\xBF; comment\r\n# another\r\n\r\n[ A\\B ]\r\n  key = v a l  \r\n"
                                  "Key=second is ignored\r\nq=\"C:\\x\"\r\nempty=\r\n[c]\r\nn=1");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Get("a\\b", "KEY"), "v a l");
    EXPECT_EQ(doc->Get("A\\B", "q"), "\"C:\\x\"") << "a quote that is not ours stays in the value";
    EXPECT_EQ(doc->Get("A\\B", "empty"), "");
    EXPECT_EQ(doc->Get("c", "n"), "1");
    // A missing entry gives nullopt, which keeps it apart from the empty value above.
    EXPECT_EQ(doc->Get("c", "missing"), std::nullopt);
    EXPECT_EQ(doc->Get("nope", "n"), std::nullopt);
}

TEST(IniDocumentTest, SetReplacesInPlaceAndRemoveDrops) {
    auto doc = IniDocument::Parse("[s]\na=1\nb=2\n[t]\nc=3\n");
    ASSERT_TRUE(doc);
    // "S" and "A" find the existing [s] and a, whose spelling and place are kept. A new key goes
    // to the end of its section and a new section to the end of the text.
    doc->Set("S", "A", "9");
    doc->Set("t", "d", "4");
    doc->Remove("s", "b");
    doc->Set("new", "e", "5");
    EXPECT_EQ(doc->Text(), "[s]\na=9\n\n[t]\nc=3\nd=4\n\n[new]\ne=5\n");
}

} // namespace
