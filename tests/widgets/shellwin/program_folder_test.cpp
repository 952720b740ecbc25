/*
 * Checks how the program's working folder is made from installed data and entered. The fixture
 * builds a small data tree in a temporary folder; the tests pass it to PrepareProgramFolder and
 * look at the files, rights and current directory that result. Success changes the current
 * directory of the whole process, so the fixture saves it and puts it back. Further tests cover
 * the default folder, the search for installed data and the first choices of skin and tones.
 */
#include "core/settings/program_folder.h"

#include <QTemporaryDir>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace nb {
namespace {
namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text)
{
    // The parent folders are made on the way, so tests can name a deep path directly.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file that is missing reads as an empty string, so comparing with a non-empty text also proves
// that it exists.
std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedCwd = fs::current_path();
        root = fs::path(temp.path().toStdString());
        data = root / "data";
        Write(data / "skin/blue/main.000", "blue main");
        Write(data / "skin/blue/sub.000", "blue sub");
        Write(data / "sound/ring/ring1.wav", "ring");
        Write(data / "sound/sms/sms1.wav", "sms");
        Write(data / "help/index.html", "index");
        // This and the next file are there to be left out: the script lies beside the tone
        // folders, not in them, and "elsewhere" is no folder the program uses.
        Write(data / "sound/make_tones.py", "script");
        Write(data / "elsewhere/file", "not laid out");
    }
    // Runs before the temporary folder is deleted, so the process is not left standing in a
    // removed directory.
    void TearDown() override { fs::current_path(savedCwd); }

    QTemporaryDir temp;
    fs::path savedCwd;
    fs::path root;
    fs::path data;
};

TEST_F(ProgramFolderTest, FirstStartLaysOutTheFolderAndEntersIt)
{
    // None of the parent folders exist yet, so they have to be created too.
    const fs::path folder = root / "home/.local/share/lumo-nb3150";
    const ProgramFolderResult result = PrepareProgramFolder(folder.string(), data.string());
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.path, folder.string());
    EXPECT_EQ(fs::current_path(), folder);
    // Exactly 0700: a folder made by the program is closed to everybody else.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    // These paths are relative and so also depend on the folder having been entered.
    EXPECT_EQ(Read("skin/blue/main.000"), "blue main");
    EXPECT_EQ(Read("skin/blue/sub.000"), "blue sub");
    EXPECT_EQ(Read("sound/ring/ring1.wav"), "ring");
    EXPECT_EQ(Read("sound/sms/sms1.wav"), "sms");
    EXPECT_EQ(Read("help/index.html"), "index");
    EXPECT_FALSE(fs::exists("sound/make_tones.py"));
    EXPECT_FALSE(fs::exists("elsewhere"));
}

TEST_F(ProgramFolderTest, TheUsersFilesAreNeverReplaced)
{
    const fs::path folder = root / "work";
    Write(folder / "skin/blue/main.000", "my own skin");
    Write(folder / "db1.mdb", "my data");
    // fs::exists follows links and says no to a dangling one, so the link itself has to be looked
    // for. Copying through it would create files at "nowhere".
    fs::create_symlink(root / "nowhere", folder / "help");  // even a dangling link is the user's
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);

    const ProgramFolderResult result = PrepareProgramFolder(folder.string(), data.string());
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(fs::is_symlink(folder / "help"));
    EXPECT_FALSE(fs::exists(root / "nowhere"));

    // With the link out of the way, the same call must now add the help pages beside the user's
    // files.
    fs::remove(folder / "help");
    const ProgramFolderResult again = PrepareProgramFolder(folder.string(), data.string());
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(Read(folder / "skin/blue/main.000"), "my own skin");
    EXPECT_EQ(Read(folder / "skin/blue/sub.000"), "blue sub") << "a missing file is added beside";
    EXPECT_EQ(Read(folder / "db1.mdb"), "my data");
    EXPECT_TRUE(fs::exists(folder / "help/index.html"));
    EXPECT_NE(fs::status(folder).permissions() & fs::perms::group_read, fs::perms::none)
        << "an existing folder keeps the rights its owner gave it";
}

TEST_F(ProgramFolderTest, Failures)
{
    Write(root / "plain-file", "x");
    EXPECT_FALSE(PrepareProgramFolder((root / "plain-file").string(), data.string()).ok);
    EXPECT_FALSE(PrepareProgramFolder("", data.string()).ok);
    // Checked before the next call, which succeeds and does change the directory.
    EXPECT_EQ(fs::current_path(), savedCwd) << "a failure leaves the current directory alone";

    const ProgramFolderResult bare = PrepareProgramFolder((root / "bare").string(), "");
    ASSERT_TRUE(bare.ok) << "without installed data the folder is still made";
    EXPECT_TRUE(fs::is_empty(root / "bare"));
}

// A disk that fills up during the first start: the file cut short is not
// left in the folder, where the next start would take it for the user's own.
TEST_F(ProgramFolderTest, AFileCutShortIsCopiedWholeAtTheNextStart)
{
    // 64 KiB is far above the limit of 4096 bytes set below, while the other sample files are a
    // few bytes long, so only this one fails.
    const std::string big(64 * 1024, 'b');
    Write(data / "skin/blue/OutLine.bmp", big);
    const fs::path folder = root / "work";

    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process; when it is ignored, the write returns an error that
    // the code can handle.
    void (*savedHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays, so the old value can be set again
    // without special rights.
    small.rlim_cur = 4096;  // writes past it fail with EFBIG, as on a full disk
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const ProgramFolderResult full = PrepareProgramFolder(folder.string(), data.string());
    // Lifted before any check, because the limit holds for every file this process writes, not
    // just the copies.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
    EXPECT_FALSE(full.ok);
    EXPECT_NE(full.error.find("OutLine.bmp"), std::string::npos) << full.error;
    EXPECT_FALSE(fs::exists(folder / "skin/blue/OutLine.bmp"));
    // The copy's working file, named with a leading dot and ".part", must be gone as well.
    EXPECT_FALSE(fs::exists(folder / "skin/blue/.OutLine.bmp.part"));

    const ProgramFolderResult again = PrepareProgramFolder(folder.string(), data.string());
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(fs::file_size(folder / "skin/blue/OutLine.bmp"), big.size());
}

TEST_F(ProgramFolderTest, DefaultFolderAndInstalledData)
{
    const char* savedData = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the setenv calls below may invalidate the pointer from getenv.
    const std::string kept = savedData ? savedData : "";
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(DefaultProgramFolder(), "/xdg/data/lumo-nb3150");
    setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as the base directory rules say
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(DefaultProgramFolder(), "/home/someone/.local/share/lumo-nb3150");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DefaultProgramFolder(), "/home/someone/.local/share/lumo-nb3150");
    if (savedData)
        setenv("XDG_DATA_HOME", kept.c_str(), 1);

    // The candidates are tried in order; a missing folder and an empty name are passed over. With
    // nothing found the answer is an empty string.
    EXPECT_EQ(FindInstalledData({(root / "missing").string(), "", data.string()}), data.string());
    EXPECT_EQ(FindInstalledData({(root / "missing").string()}), "");
}

TEST_F(ProgramFolderTest, AFolderOthersMayWriteToOrOwnIsRefusedUntouched)
{
    const fs::path folder = root / "shared";
    fs::create_directories(folder);
    // Writing by both, by the group alone and by the others alone are tried apart, so a check of
    // just one of them would not pass.
    for (const fs::perms wide : {fs::perms::all, fs::perms::owner_all | fs::perms::group_write,
                                 fs::perms::owner_all | fs::perms::others_write}) {
        fs::permissions(folder, wide);
        const ProgramFolderResult result = PrepareProgramFolder(folder.string(), data.string());
        EXPECT_FALSE(result.ok);
        // This flag tells a refusal over rights or ownership from other errors.
        EXPECT_TRUE(result.notPrivate);
        EXPECT_TRUE(fs::is_empty(folder)) << "nothing is laid out in a refused folder";
        EXPECT_NE(fs::current_path(), folder);
    }
    // Read-only for the others is fine.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read |
                                fs::perms::group_exec | fs::perms::others_exec);
    // The rights add up to 0755: the others may read and enter but not write.
    EXPECT_TRUE(PrepareProgramFolder(folder.string(), data.string()).ok);

    // Changing the owner needs root. The checks above have already run for everyone; only the rest
    // is skipped.
    if (geteuid() != 0) GTEST_SKIP() << "a folder of another owner needs root to make";
    const fs::path theirs = root / "theirs";
    fs::create_directories(theirs);
    // Rights of 0700 leave the foreign owner as the only reason for a refusal.
    fs::permissions(theirs, fs::perms::owner_all);
    ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
    const ProgramFolderResult result = PrepareProgramFolder(theirs.string(), data.string());
    EXPECT_TRUE(result.notPrivate);
    EXPECT_TRUE(fs::is_empty(theirs));
}

TEST_F(ProgramFolderTest, FirstChoicesAreTheFirstSkinAndTonesAsTheSheetListsThem)
{
    // "amber" sorts before "blue" and must win. "aaa-broken" sorts first of all but has no
    // main.000, so it does not count as a skin.
    Write(data / "skin/amber/main.000", "amber");
    Write(data / "skin/aaa-broken/sub.000", "no main");
    // Sorts before ring1.wav but is no .wav file, while zz.wav is a tone that sorts after it.
    Write(data / "sound/ring/a-notes.txt", "not a tone");
    Write(data / "sound/ring/zz.wav", "ring");
    const InstalledChoices c = FirstInstalledChoices(data.string());
    EXPECT_EQ(c.skin, "amber");
    // Tones come back as full paths, whereas the skin is just its folder name.
    EXPECT_EQ(c.ringTone, (data / "sound/ring/ring1.wav").string());
    EXPECT_EQ(c.smsTone, (data / "sound/sms/sms1.wav").string());
    EXPECT_EQ(c.userName, "");
    const InstalledChoices none = FirstInstalledChoices((root / "nothing").string());
    // The joined text is empty only if all three parts are.
    EXPECT_EQ(none.skin + none.ringTone + none.smsTone, "");
}

} // namespace
} // namespace nb
