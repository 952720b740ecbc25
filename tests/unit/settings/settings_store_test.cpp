/*
 * Checks the settings file by round trips: a test writes INI text into its own temporary folder,
 * loads it with LoadSettings and LoadNetSettings, may change the Settings object and save it, then
 * loads again or looks at the raw text. The two loads read separate sections of one file into the
 * same object, and 1 stands for success, 0 for failure. The rest covers what surrounds that path:
 * clamping of numbers, missing or damaged input, file permissions, first-time defaults and the
 * choice of the default path.
 */
#include "core/settings/settings_store.h"

#include "core/settings/settings_conversions.h"
#include "core/platform/debug.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <sys/stat.h>

using namespace nb;

namespace {

using nb::test::ReadWholeFile;

// The inner block closes the stream, so the text is on file before the mode changes; this lets a
// test ask for mode 0 and still have content. The chmod sets the exact bits, which the umask would
// otherwise trim when the file is created.
void WriteText(const std::string& path, const std::string& text, mode_t mode = 0644) {
    { std::ofstream(path, std::ios::binary) << text; }
    chmod(path.c_str(), mode);
}

// Masks off the file type and keeps the permission bits with setuid, setgid and sticky. Since stat
// follows links, a link reports its target's mode.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Both numbers go in as raw text, so a case can pass something like "12ab". The closing newline
// lets callers append more entries to this section or start the next one.
std::string AppSection(const std::string& min, const std::string& check) {
    return "[SOFTWARE\\LUMO\\NB-3150\\1.00.000]\n"
           "skin_path=blue\n"
           "ring_path=/snd/ring.wav\n"
           "sms_path=/snd/sms.wav\n"
           "MinSignalVar=" + min + "\n"
           "CheckSignalVar=" + check + "\n";
}

// Holds the five entries LoadNetSettings insists on and no UserPassword. It ends inside the net
// section, so an entry appended right after it belongs there.
const char* kNet =
    "[SOFTWARE\\LUMO\\NB-3150\\1.00.000\\net]\n"
    "EntryName=NB-3150\n"
    "UserName=card\n"
    "PhoneNumber=#777\n"
    "DeviceType=modem\n"
    "DeviceName=LUMO CDMA2000 1x Voice Fax Modem\n";

class SettingsTest : public ::testing::Test {
protected:
    // Gives just the path; a test that writes nothing first is working with a missing file.
    std::string File() const { return dir.File("settings.ini"); }
    nb::test::TempDir dir;
};

// MinSignal ends up in 0 to 31 and CheckSignal in 1 to 10. A negative number goes to the upper
// bound, not the lower: "-3" gives 31 and 10, while "0" gives 0 and 1.
TEST(SettingsConversionTest, NumbersReadLikeAtoiAndClampAsStored) {
    struct Case {
        const char* text;
        int min;
        int check;
    };
    // Parsing stops at the first character that is not a digit, so "12ab" is 12 and "ab" is 0; a
    // leading space or plus sign is accepted. Digits too long for an int still end at the upper
    // bound.
    const Case cases[] = {
        {"45", 31, 10},  {"-3", 31, 10}, {"0", 0, 1},     {"15", 15, 10},   {"-1", 31, 10},
        {"12ab", 12, 10}, {"ab", 0, 1},  {"", 0, 1},      {" 7", 7, 7},     {"+4", 4, 4},
        {"31", 31, 10},  {"32", 31, 10}, {"10", 10, 10},  {"99999999999999", 31, 10},
        {"-99999999999999", 31, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClampMinSignal(ParseDecimal(c.text)), c.min) << c.text;
        EXPECT_EQ(ClampCheckSignal(ParseDecimal(c.text)), c.check) << c.text;
    }
}

TEST_F(SettingsTest, LoadReadsEveryValueAndBuildsTheSkinFiles) {
    WriteText(File(), AppSection("12ab", "15") + kNet);
    Settings s;
    ASSERT_EQ(LoadSettings(File(), "/prog", s), 1);
    EXPECT_EQ(s.skin_path, "blue");
    EXPECT_EQ(s.loaded_skin, "blue");
    EXPECT_EQ(s.main_skin_file, "/prog/skin/blue/main.000");
    EXPECT_EQ(s.sub_skin_file, "/prog/skin/blue/sub.000");
    EXPECT_EQ(s.ring_path, "/snd/ring.wav");
    EXPECT_EQ(s.sms_path, "/snd/sms.wav");
    // "12ab" parses to 12, which is in range; "15" is cut to the upper bound of 10.
    EXPECT_EQ(s.MinSignalVar, 12);
    EXPECT_EQ(s.CheckSignalVar, 10);
    // An older file without this platform's entries loads with their defaults.
    EXPECT_EQ(s.PppdPath, "pppd");
    EXPECT_TRUE(s.UsbIds.empty());
    EXPECT_EQ(s.Port, "");
    EXPECT_TRUE(s.DesktopNotifications);
    EXPECT_TRUE(s.AlwaysOnTop);

    ASSERT_EQ(LoadNetSettings(File(), s), 1);
    EXPECT_EQ(s.EntryName, "NB-3150");
    EXPECT_EQ(s.UserName, "card");
    EXPECT_EQ(s.PhoneNumber, "#777");
    EXPECT_EQ(s.DeviceType, "modem");
    EXPECT_EQ(s.DeviceName, "LUMO CDMA2000 1x Voice Fax Modem");
    std::string secret = "x";
    // Without a UserPassword entry the result is 0, although the net section itself loaded well.
    EXPECT_EQ(ReadLegacyPassword(File(), secret), 0);
}

TEST_F(SettingsTest, AMissingValueFailsTheLoadWhereItStands) {
    // Without ring_path: skin values read before it keep their new contents.
    WriteText(File(), "[SOFTWARE\\LUMO\\NB-3150\\1.00.000]\nskin_path=red\nsms_path=x\nMinSignalVar=3\n"
                      "CheckSignalVar=3\n");
    Settings s;
    // The load stops at the first missing value, so sms_path and MinSignalVar keep their initial
    // contents even though the file has entries for both.
    EXPECT_EQ(LoadSettings(File(), "/p", s), 0);
    EXPECT_EQ(s.skin_path, "red");
    EXPECT_EQ(s.sms_path, "");
    EXPECT_EQ(s.MinSignalVar, 0);

    for (const char* missing : {"EntryName", "UserName", "PhoneNumber", "DeviceType", "DeviceName"}) {
        std::string net = kNet;
        size_t at = net.find(missing);
        // Cuts the whole line with its newline: for "UserName=card" that is 13 characters plus 1,
        // leaving no blank or half line behind.
        net.erase(at, net.find('\n', at) - at + 1);
        WriteText(File(), AppSection("1", "1") + net);
        Settings n;
        EXPECT_EQ(LoadNetSettings(File(), n), 0) << missing;
        // Unlike LoadSettings, this load goes on after a gap. DeviceName is read even when an
        // earlier entry is missing, so it is empty just in the round that removes it.
        EXPECT_EQ(n.DeviceName.empty(), std::string(missing) == "DeviceName") << "all values are attempted";
    }
}

TEST_F(SettingsTest, AMissingSectionGivesDefaultsAndASaveWritesNothing) {
    Settings s;
    // A missing file counts as an application section that is not there, which is no failure,
    // while the net section is required. The defaults stay unclamped: CheckSignalVar is 0 although
    // a loaded value would be at least 1.
    EXPECT_EQ(LoadSettings(File(), "/p", s), 1);
    EXPECT_EQ(LoadNetSettings(File(), s), 0);
    EXPECT_EQ(s.MinSignalVar, 0);
    EXPECT_EQ(s.CheckSignalVar, 0);
    EXPECT_EQ(s.main_skin_file, "");
    s.skin_path = "new";
    // Success here means there was nothing to update: a save changes an existing section and does
    // not create the file.
    EXPECT_EQ(SaveSettings(File(), s), 1);
    EXPECT_FALSE(std::ifstream(File()).good());

    // The same rule with a file that exists but has the net section alone; comparing the bytes
    // shows that the save added no application section.
    WriteText(File(), kNet);
    const std::string before = ReadWholeFile(File());
    EXPECT_EQ(LoadSettings(File(), "/p", s), 1);
    EXPECT_EQ(SaveSettings(File(), s), 1);
    EXPECT_EQ(ReadWholeFile(File()), before);
}

TEST_F(SettingsTest, ADamagedOrUnreadableFileFailsBothLoadsAndTheSave) {
    const std::string damaged[] = {
        std::string("[SOFTWARE\\LUMO\\NB-3150\\1.00.000]\nskin_path=a\0b\n", 40),
        "just some words\n",
        "skin_path=before-any-section\n",
        "[unterminated\n",
    };
    // Intact sections follow the damaged text, so the failure comes from the damage and not from a
    // missing value. One bad line spoils the whole file, including the net section further down.
    for (const std::string& text : damaged) {
        WriteText(File(), text + AppSection("1", "1") + kNet);
        Settings s;
        EXPECT_EQ(LoadSettings(File(), "/p", s), 0) << text;
        EXPECT_EQ(LoadNetSettings(File(), s), 0) << text;
        EXPECT_EQ(SaveSettings(File(), s), 0) << text;
    }
    std::remove(File().c_str());
    mkdir(File().c_str(), 0700);  // a folder where the file should be
    Settings s;
    EXPECT_EQ(LoadSettings(File(), "/p", s), 0);
}

// The start-up box names what keeps the file from being read; a FIFO is
// told without waiting for a writer.
TEST_F(SettingsTest, WhatKeepsTheFileFromBeingReadIsToldApart) {
    using Kind = SettingsFileFault::Kind;
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    // The link is followed, so it is judged by the device it leads to.
    std::filesystem::create_symlink("/dev/null", dir.File("null"));
    std::filesystem::create_directory(dir.File("folder"));
    // Two mebibytes of semicolons would be one long comment line; the size alone makes the file
    // unreadable.
    WriteText(dir.File("huge"), std::string(2 * 1024 * 1024, ';'));
    WriteText(dir.File("closed"), kNet, 0);
    WriteText(dir.File("good"), kNet);
    WriteText(dir.File("damaged"), "just some words\n");
    const bool root = geteuid() == 0;  // reads a mode 000 file all the same
    struct Row {
        const char* name;
        std::optional<Kind> fault;
    };
    // Damaged contents and a missing file are no fault here: the function tells whether the file
    // can be read, and judging the text is left to the loads.
    const Row rows[] = {
        {"fifo", Kind::NotAFile}, {"null", Kind::NotAFile},   {"folder", Kind::NotAFile},
        {"huge", Kind::Unreadable}, {"closed", root ? std::nullopt : std::optional(Kind::NoRight)},
        {"good", std::nullopt},   {"damaged", std::nullopt},  {"missing", std::nullopt},
    };
    for (const Row& r : rows) {
        const std::optional<SettingsFileFault> fault = FindSettingsFileFault(dir.File(r.name));
        ASSERT_EQ(fault.has_value(), r.fault.has_value()) << r.name;
        if (!fault) continue;
        EXPECT_EQ(fault->kind, *r.fault) << r.name;
        EXPECT_FALSE(fault->detail.empty()) << r.name;
        Settings s;
        // For the FIFO this also shows that the load itself returns without waiting for a writer.
        EXPECT_EQ(LoadNetSettings(dir.File(r.name), s), 0) << r.name;
    }
}

TEST_F(SettingsTest, SaveWritesTheAppSectionAndKeepsEverythingElse) {
    // Surrounds the known entries with things a save must carry over: a comment, an unknown key
    // inside the application section, the net section and a foreign section.
    WriteText(File(), "; installed by setup\n" + AppSection("45", "0") + "Extra=kept\n" + kNet +
                          "[Other]\nx=1\n");
    Settings s;
    ASSERT_EQ(LoadSettings(File(), "/p", s), 1);
    s.skin_path = "green";
    // A value with line breaks that imitates a net section with a password. Written out raw, it
    // would become real entries on the next load, so the save has to keep it as one quoted value.
    s.ring_path = "/home/u/my ring\n[SOFTWARE\\LUMO\\NB-3150\\1.00.000\\net]\nUserPassword=x";
    s.UsbIds = {"1234:abcd", "0ABC:0001"};
    s.DesktopNotifications = false;
    s.AlwaysOnTop = false;
    ASSERT_EQ(SaveSettings(File(), s), 1);
    // WriteText left the file at 0644, so the tighter mode comes from the save.
    EXPECT_EQ(ModeOf(File()), 0600u) << "settings are the user's alone";

    const std::string text = ReadWholeFile(File());
    EXPECT_NE(text.find("MinSignalVar=31\n"), std::string::npos) << "a clamped value is stored clamped";
    EXPECT_NE(text.find("CheckSignalVar=1\n"), std::string::npos);
    EXPECT_NE(text.find("Extra=kept\n"), std::string::npos);
    EXPECT_NE(text.find("[Other]\nx=1\n"), std::string::npos);
    // Both searches must hit the same place: the first "UserPassword" in the file is the one
    // followed by the closing quote, inside the ring_path value.
    EXPECT_EQ(text.find("UserPassword"), text.find("UserPassword=x\"")) << "the path stays one value";

    Settings again;
    ASSERT_EQ(LoadSettings(File(), "/p", again), 1);
    ASSERT_EQ(LoadNetSettings(File(), again), 1);
    EXPECT_EQ(again.skin_path, "green");
    EXPECT_EQ(again.loaded_skin, "green");
    EXPECT_EQ(again.ring_path, s.ring_path);
    EXPECT_EQ(again.UsbIds, s.UsbIds);
    EXPECT_FALSE(again.DesktopNotifications);
    EXPECT_FALSE(again.AlwaysOnTop);
    std::string secret;
    EXPECT_EQ(ReadLegacyPassword(File(), secret), 0);
    EXPECT_EQ(again.EntryName, "NB-3150");
}

TEST_F(SettingsTest, NamesCompareWithoutRegardToCase) {
    WriteText(File(), "[software\\lumo\\nb-3150\\1.00.000]\nSKIN_PATH=x\nring_path=r\nSms_Path=s\n"
                      "minsignalvar=4\nCheckSignalVar=2\n");
    Settings s;
    ASSERT_EQ(LoadSettings(File(), "/p", s), 1);
    EXPECT_EQ(s.skin_path, "x");
    EXPECT_EQ(s.MinSignalVar, 4);
}

TEST_F(SettingsTest, APlainPasswordFromAnEarlierInstallIsReadAndKeptPrivate) {
    std::string said;
    // Collects the debug output so the test can look for the advice about permissions and make
    // sure the password is not in it. The sink refers to a local string and is therefore removed
    // at the end.
    SetDebugSink([&](std::string_view t) { said += std::string(t) + "\n"; });
    WriteText(File(), AppSection("1", "1") + kNet + "UserPassword=old secret\n", 0644);
    Settings s;
    ASSERT_EQ(LoadSettings(File(), "/p", s), 1);
    ASSERT_EQ(LoadNetSettings(File(), s), 1);
    EXPECT_NE(said.find("chmod 600"), std::string::npos);
    std::string secret;
    ASSERT_EQ(ReadLegacyPassword(File(), secret), 1);
    EXPECT_EQ(secret, "old secret");
    EXPECT_EQ(said.find("old secret"), std::string::npos);

    ASSERT_EQ(SaveSettings(File(), s), 1);
    EXPECT_EQ(ModeOf(File()), 0600u) << "a file with a secret is never rewritten readable by others";
    ASSERT_EQ(ReadLegacyPassword(File(), secret), 1) << "the net section is never rewritten";
    EXPECT_EQ(secret, "old secret");
    SetDebugSink(nullptr);
}

TEST_F(SettingsTest, ASaveNeverWidensTheFile) {
    WriteText(File(), AppSection("1", "1") + kNet, 0600);
    Settings s;
    ASSERT_EQ(LoadSettings(File(), "/p", s), 1);
    ASSERT_EQ(SaveSettings(File(), s), 1);
    EXPECT_EQ(ModeOf(File()), 0600u);
}

TEST_F(SettingsTest, TheDataPlanIsKeptAndOddValuesAreBroughtIntoRange) {
    WriteText(File(), AppSection("5", "3") + "CycleStartDay=0\nDataLimitMB=-7\nTimeLimitHours=99999\nReconnect=1\n");
    Settings s;
    ASSERT_EQ(LoadSettings(File(), "/prog", s), 1);
    // Day 0 becomes 1, the limit of -7 becomes 0 rather than the upper bound, and 99999 hours drop
    // to kMaxTimeLimitHours. The one flag set in the text is true, the other stays false.
    EXPECT_EQ(s.usage, (UsagePlan{1, 0, kMaxTimeLimitHours, false, true}));
    // Both flags are the reverse of what was loaded, so a save that left the old entries standing
    // would show up in the comparison.
    s.usage = {28, 2048, 40, true, false};
    ASSERT_EQ(SaveSettings(File(), s), 1);
    Settings again;
    ASSERT_EQ(LoadSettings(File(), "/prog", again), 1);
    EXPECT_EQ(again.usage, s.usage);
    Settings none;
    WriteText(File(), AppSection("5", "3"));
    ASSERT_EQ(LoadSettings(File(), "/prog", none), 1);
    EXPECT_EQ(none.usage, UsagePlan{}) << "an older file: no allowances, no reconnecting";
}

TEST_F(SettingsTest, DefaultsLoadCompletelyArePrivateAndNeverReplaceAFile) {
    const std::string file = dir.File("new/folder/settings.ini");
    // With the umask cleared, mode 0600 can come from the function alone, not from the environment
    // the tests run in.
    const mode_t old = umask(0);
    ASSERT_EQ(WriteDefaultSettings(file, {"blue", "/demo/sound/ring/a.wav", "/demo/sound/sms/b.wav", ""}), 1);
    umask(old);
    EXPECT_EQ(ModeOf(file), 0600u);
    Settings s;
    ASSERT_EQ(LoadNetSettings(file, s), 1);
    ASSERT_EQ(LoadSettings(file, "/demo", s), 1);
    EXPECT_EQ(s.main_skin_file, "/demo/skin/blue/main.000");
    EXPECT_EQ(s.ring_path, "/demo/sound/ring/a.wav");
    EXPECT_EQ(s.sms_path, "/demo/sound/sms/b.wav");
    EXPECT_EQ(s.EntryName, "NB-3150");
    EXPECT_EQ(s.PhoneNumber, "#777");
    EXPECT_EQ(s.DeviceType, "modem");
    EXPECT_EQ(s.DeviceName, "LUMO CDMA2000 1x Voice Fax Modem");
    // The net section loaded with 1, so an entry that is present but empty is accepted; a missing
    // one would have failed the load.
    EXPECT_EQ(s.UserName, "");
    EXPECT_EQ(s.MinSignalVar, 5);
    EXPECT_EQ(s.CheckSignalVar, 3);
    std::string secret;
    EXPECT_EQ(ReadLegacyPassword(file, secret), 0);

    // A file that is there, even a broken one or a dangling link, is the user's.
    const std::string broken = dir.File("broken.ini");
    WriteText(broken, "[unterminated\x00", 0640);
    const std::string link = dir.File("link.ini");
    ASSERT_EQ(symlink(dir.File("nowhere").c_str(), link.c_str()), 0);
    // The list includes the defaults written above, so a second call must not replace them with
    // skin "x" either.
    for (const std::string& existing : {broken, link, file}) {
        const std::string before = ReadWholeFile(existing);
        EXPECT_EQ(WriteDefaultSettings(existing, {"x", "", "", ""}), 0) << existing;
        EXPECT_EQ(ReadWholeFile(existing), before) << existing;
    }
    EXPECT_EQ(ModeOf(broken), 0640u);
    // Writing through the dangling link would have created its target.
    EXPECT_FALSE(std::filesystem::exists(dir.File("nowhere")));
}

TEST(DefaultSettingsPathTest, FollowsXdgConfigHomeElseHome) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because a later setenv may invalidate the pointer from getenv. After this,
    // oldXdg serves just to tell an unset variable from an empty one when the environment is put
    // back.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "/root";
    setenv("XDG_CONFIG_HOME", "/xdg", 1);
    EXPECT_EQ(DefaultSettingsPath(), "/xdg/lumo-nb3150/settings.ini");
    setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(DefaultSettingsPath(), "/home/u/.config/lumo-nb3150/settings.ini");
    setenv("HOME", savedHome.c_str(), 1);
    if (oldXdg) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

} // namespace
