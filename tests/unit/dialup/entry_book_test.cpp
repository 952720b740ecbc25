/*
 * Drives CEntryBook on a real folder and then looks at the files it left, so both the returned
 * codes and the bytes on disk are checked. SetEntryProperties writes the entry and SetDialParams
 * the user name and password, into two separate files that EntryPath and SecretsPath name.
 * GetEntryProperties and EnumEntries then have to agree with what was written. The last tests hand
 * the same files to the installed pppd through test::PppdParses, which judges the quoting
 * independently of the book's own reader.
 */
#include "core/dialup/entry_file_format.h"
#include "core/dialup/entry_book.h"
#include "run_program.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace nb {
namespace {

class EntryBookTest : public ::testing::Test {
protected:
    // The order of these members matters: folder is made from temp and book from folder. The peers
    // folder is not created here, since the book has to make it at its first write.
    test::TempFolder temp;
    std::string folder = temp / "peers";
    CEntryBook book{folder};

    // Gives an equal entry at each call, so a test can write one and compare what it reads back
    // with another.
    EntryProperties cardEntry() const {
        EntryProperties p = book.DefaultProperties();
        p.options = 0x38010218;
        p.localNumber = "#777";
        p.deviceType = "modem";
        p.deviceName = "LUMO CDMA2000 1x Voice Fax Modem";
        p.devicePath = "/dev/null";
        return p;
    }
};

TEST_F(EntryBookTest, EntryIsWrittenPrivateAndReadsBack) {
    // kRasOk here means that the name is both well formed and still free; once the entry exists
    // the same call answers kRasEntryExists.
    EXPECT_EQ(book.ValidateEntryName("CDMA"), kRasOk);
    ASSERT_EQ(book.SetEntryProperties("CDMA", cardEntry()), kRasOk);
    ASSERT_EQ(book.SetDialParams("CDMA", "card", "secret"), kRasOk);
    EXPECT_EQ(book.ValidateEntryName("CDMA"), kRasEntryExists);
    // The modes are compared exactly: the folder is open to its owner only, and so are both files,
    // the entry as well as the secrets.
    EXPECT_EQ(test::FileMode(folder), 0700);
    EXPECT_EQ(test::FileMode(book.EntryPath("CDMA")), 0600);
    EXPECT_EQ(test::FileMode(book.SecretsPath("CDMA")), 0600);

    EntryProperties back;
    ASSERT_EQ(book.GetEntryProperties("CDMA", back), kRasOk);
    EXPECT_EQ(back, cardEntry());
    const std::string entryText = test::ReadWholeFile(book.EntryPath("CDMA"));
    EXPECT_EQ(entryText.find("secret"), std::string::npos) << "the password belongs in the secrets file only";
    EXPECT_NE(test::ReadWholeFile(book.SecretsPath("CDMA")).find("password \"secret\""), std::string::npos);

    std::vector<std::string> names;
    ASSERT_EQ(book.EnumEntries(names), kRasOk);
    EXPECT_EQ(names, std::vector<std::string>{"CDMA"});
}

TEST_F(EntryBookTest, RewriteKeepsTheEntrysOwnOptions) {
    ASSERT_EQ(book.SetEntryProperties("CDMA", cardEntry()), kRasOk);
    {
        // Appends behind the book's own lines, as a user with an editor would. The inner block
        // closes the stream, so the text is on disk before the book reads it.
        std::ofstream own(book.EntryPath("CDMA"), std::ios::app);
        own << "lcp-echo-interval 10\n# my note\nmru 1500\n";
    }
    EntryProperties p;
    ASSERT_EQ(book.GetEntryProperties("CDMA", p), kRasOk);
    // Lines the book did not write come back in ownLines in file order, comments included.
    // SetEntryProperties writes from this list, so a caller that changes an entry must start from
    // the properties it read or these lines are lost.
    EXPECT_EQ(p.ownLines, (std::vector<std::string>{"lcp-echo-interval 10", "# my note", "mru 1500"}));
    p.localNumber = "#778";
    p.devicePath = "/dev/zero";
    ASSERT_EQ(book.SetEntryProperties("CDMA", p), kRasOk);
    const std::string text = test::ReadWholeFile(book.EntryPath("CDMA"));
    // The newlines around the text make this match a whole line, not a part of a longer one.
    EXPECT_NE(text.find("\nmru 1500\n"), std::string::npos);
    EXPECT_NE(text.find("\n\"/dev/zero\"\n"), std::string::npos);
    // The device line is replaced, not added to; otherwise pppd would meet two devices in one
    // file.
    EXPECT_EQ(text.find("/dev/null"), std::string::npos);
    EntryProperties again;
    ASSERT_EQ(book.GetEntryProperties("CDMA", again), kRasOk);
    // Equality covers ownLines too, so a rewrite that doubled or reordered the user's lines would
    // show here.
    EXPECT_EQ(again, p);
}

TEST_F(EntryBookTest, NeverWritesOrReadsThroughASymbolicLink) {
    ASSERT_EQ(book.SetEntryProperties("CDMA", cardEntry()), kRasOk);
    // Lies beside the peers folder, not in it, so EnumEntries has no chance to see it under its
    // own name.
    const std::string victim = temp / "victim";
    { std::ofstream(victim) << "untouched\n"; }
    // Works only because SetEntryProperties makes no secrets file: symlink fails when the name is
    // already taken.
    ASSERT_EQ(::symlink(victim.c_str(), book.SecretsPath("CDMA").c_str()), 0);
    ASSERT_EQ(book.SetDialParams("CDMA", "card", "secret"), kRasOk);
    EXPECT_EQ(test::ReadWholeFile(victim), "untouched\n");
    EXPECT_EQ(test::FileMode(book.SecretsPath("CDMA")), 0600) << "the link is replaced by a private file";

    // The entry file does exist by now, so it has to go before a link can take its name.
    ASSERT_EQ(::unlink(book.EntryPath("CDMA").c_str()), 0);
    ASSERT_EQ(::symlink(victim.c_str(), book.EntryPath("CDMA").c_str()), 0);
    EntryProperties p;
    EXPECT_EQ(book.GetEntryProperties("CDMA", p), kRasInvalidParameter);
    std::vector<std::string> names;
    ASSERT_EQ(book.EnumEntries(names), kRasOk);
    EXPECT_TRUE(names.empty());
}

TEST_F(EntryBookTest, LeavesNoTemporaryFilesAndDeletesBothFiles) {
    ASSERT_EQ(book.SetEntryProperties("CDMA", cardEntry()), kRasOk);
    ASSERT_EQ(book.SetDialParams("CDMA", "u", "p"), kRasOk);
    // The second write goes over an existing file, so replacing is covered as well as creating; a
    // temporary file left by either would appear in the listing below.
    ASSERT_EQ(book.SetEntryProperties("CDMA", cardEntry()), kRasOk);
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder)) files.push_back(e.path().filename());
    // A directory iterator gives names in no fixed order, so they are sorted before the
    // comparison.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"CDMA.peer", "CDMA.secrets"}));
    EXPECT_EQ(book.DeleteEntry("CDMA"), kRasOk);
    // Deleting an entry that is already gone counts as success, so callers need not check for it
    // first.
    EXPECT_EQ(book.DeleteEntry("CDMA"), kRasOk);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(EntryBookTest, RefusesBadNamesAndUnsafeValues) {
    EXPECT_EQ(book.ValidateEntryName("../up"), kRasInvalidName);
    EXPECT_EQ(book.SetEntryProperties("-x", cardEntry()), kRasInvalidName);
    const std::string longValue(1100, 'v');
    // Changes a single field of an otherwise acceptable entry, so a refusal can only come from
    // that field.
    auto with = [&](auto change) {
        EntryProperties p = cardEntry();
        change(p);
        return book.SetEntryProperties("CDMA", p);
    };
    // Written as it stands, the newline would end the number's line and make "connect /bin/sh" an
    // option line of its own.
    EXPECT_EQ(with([](EntryProperties& p) { p.localNumber = "#777\nconnect /bin/sh"; }), kRasInvalidParameter);
    EXPECT_EQ(with([](EntryProperties& p) { p.localNumber = "#777 \"x"; }), kRasInvalidParameter);
    EXPECT_EQ(with([](EntryProperties& p) { p.deviceName = "modem\nnoauth"; }), kRasInvalidParameter);
    EXPECT_EQ(with([&](EntryProperties& p) { p.deviceType = longValue; }), kRasInvalidParameter);
    // A device must be given by its full path; a bare name and a path behind "@" are both refused.
    EXPECT_EQ(with([](EntryProperties& p) { p.devicePath = "ttyS0"; }), kRasInvalidParameter);
    EXPECT_EQ(with([](EntryProperties& p) { p.devicePath = "@/dev/ttyS0"; }), kRasInvalidParameter);
    EXPECT_EQ(book.SetDialParams("CDMA", "user\nnoauth", "p"), kRasInvalidParameter);
    EXPECT_EQ(book.SetDialParams("CDMA", "u", "tab\tsecret"), kRasInvalidParameter);
    EXPECT_EQ(book.SetDialParams("CDMA", "u", "@/etc/shadow"), kRasInvalidParameter);
    EXPECT_EQ(book.SetDialParams("CDMA", longValue, "p"), kRasInvalidParameter);
    // The name is still free, so a refused call leaves no entry behind, not even a partly written
    // one.
    EXPECT_EQ(book.ValidateEntryName("CDMA"), kRasOk) << "nothing was written";
}

TEST_F(EntryBookTest, BrokenEntryFileIsNotAnEntry) {
    // No write through the book comes first in this test, so the folder has to be made by hand.
    std::filesystem::create_directories(folder);
    // Four ways to fall short: nothing at all, options without the book's "#:" lines, a number
    // alone, and an options value that is not hexadecimal. To pppd the "#:" lines are plain
    // comments; the book keeps its own properties in them.
    for (const char* text : {"", "just options\n", "#: local-number \"#777\"\n", "#: options 0xZZ\n#: own-options\n"}) {
        { std::ofstream(book.EntryPath("CDMA")) << text; }
        EntryProperties p;
        EXPECT_EQ(book.GetEntryProperties("CDMA", p), kRasInvalidParameter) << text;
    }
}

// Values that would leak an option if quoting failed: the canary then
// stands as a word of its own and pppd stops on it (exit status 2).
TEST_F(EntryBookTest, RealPppdParsesEveryFileWithHostileButAcceptedValues) {
    // The first value would close a quote after x if its own quote were not escaped. The second is
    // for a writer that escapes quotes but not backslashes: x\" becomes x\\", which pppd reads as
    // one backslash and a closing quote, and the final # hides the leftover quote. The others try
    // comment signs, single quotes, a trailing backslash and a leading space.
    const std::vector<std::string> hostile = {
        "x\" nb-leak-canary \"", "x\\\" nb-leak-canary #", "x # nb-leak-canary", "x' nb-leak-canary '",
        "\\", "\"", "#", "x\\", " nb-leak-canary"};
    for (const auto& v : hostile) {
        EntryProperties p = cardEntry();
        // The same value goes into both device fields and, below, into the user name and password,
        // so one pppd run covers four places.
        p.deviceName = v;
        p.deviceType = v;
        ASSERT_EQ(book.SetEntryProperties("CDMA", p), kRasOk) << v;
        ASSERT_EQ(book.SetDialParams("CDMA", v, v), kRasOk) << v;
        std::string skip;
        const std::string verdict =
            test::PppdParses({"file", book.EntryPath("CDMA"), "file", book.SecretsPath("CDMA")}, skip);
        // Leaves the whole test at the first value, since a missing judge would be missing for the
        // others too.
        if (!skip.empty()) GTEST_SKIP() << skip;
        EXPECT_EQ(verdict, "") << "value " << v;
        EntryProperties back;
        ASSERT_EQ(book.GetEntryProperties("CDMA", back), kRasOk);
        // pppd accepting the file is not enough: a writer that dropped the awkward characters
        // would pass that check but fail this one.
        EXPECT_EQ(back.deviceName, v);
    }
}

// Counterpart of the test above: the bare canary is put in on purpose, and pppd has to stop on it.
// If it did not, the empty verdicts elsewhere would prove nothing.
TEST_F(EntryBookTest, RealPppdRejectsALeakSoTheJudgeWorks) {
    ASSERT_EQ(book.SetEntryProperties("CDMA", cardEntry()), kRasOk);
    { std::ofstream(book.EntryPath("CDMA"), std::ios::app) << "nb-leak-canary\n"; }
    std::string skip;
    const std::string verdict = test::PppdParses({"file", book.EntryPath("CDMA")}, skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    EXPECT_NE(verdict.find("exit status 2"), std::string::npos) << verdict;
}

} // namespace
} // namespace nb
