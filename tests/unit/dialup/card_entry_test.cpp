/*
 * Checks how the card's dial-up entry is written to and looked up in an entry book, and how the
 * traces of earlier runs are cleared at start-up. Each test works in its own temporary folder.
 * Alerts raised through the handler and those returned by CheckCardEntry end up in one list, so a
 * test that goes through several cases clears it in between.
 */
#include "core/dialup/card_entry.h"
#include "core/platform/alert.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace nb {
namespace {

class CardEntryTest : public ::testing::Test {
protected:
    // Must stay ahead of book: members are built in the order declared, and book takes its path
    // from temp.
    test::TempFolder temp;
    CEntryBook book{temp / "peers"};
    CardEntrySettings settings{"CDMA", "card", "modem", std::string(kCardModemName), "/dev/ttyS0"};
    const std::string password = "vnet.mobi";
    std::vector<std::pair<std::string, AlertIcon>> alerts;

    void SetUp() override {
        SetAlertHandler([this](const std::string& text, AlertIcon icon) { alerts.emplace_back(text, icon); });
    }
    // The handler holds a pointer to this fixture, so it must be removed before the fixture is
    // destroyed.
    void TearDown() override { SetAlertHandler(nullptr); }

    // What the user would be told goes where alerts go.
    CardEntrySearch Find(const CardEntrySettings& s, std::string& found) {
        const CardEntryCheck check = CheckCardEntry(book, s, password);
        if (!check.alert.empty()) alerts.emplace_back(check.alert, check.icon);
        found = check.entryName;
        return check.search;
    }

    EntryProperties Entry(const std::string& name) {
        EntryProperties p;
        // EXPECT does not stop the test: if the entry is missing, the caller goes on with default
        // properties.
        EXPECT_EQ(book.GetEntryProperties(name, p), kRasOk);
        return p;
    }
};

TEST_F(CardEntryTest, CreatesTheEntryWithTheCardsShape) {
    ASSERT_EQ(PrepareCardEntry(book, settings, password), 1);
    const EntryProperties p = Entry("CDMA");
    EXPECT_EQ(p.options, 0x38010218u);
    EXPECT_EQ(p.protocols, kProtocolIp);
    EXPECT_EQ(p.framing, kFramingPpp);
    EXPECT_EQ(p.localNumber, "#777");
    EXPECT_EQ(p.deviceType, "modem");
    EXPECT_EQ(p.deviceName, kCardModemName);
    EXPECT_EQ(p.devicePath, "/dev/ttyS0");
    EXPECT_NE(test::ReadWholeFile(book.SecretsPath("CDMA")).find("\"vnet.mobi\""), std::string::npos);
}

TEST_F(CardEntryTest, RewriteChangesOnlyNumberAndDevice) {
    ASSERT_EQ(PrepareCardEntry(book, settings, password), 1);
    // Options, number and own lines are all changed here, as a user might do. The second prepare
    // puts #777 back and takes the new device path, but leaves the options and the extra line
    // alone.
    EntryProperties own = Entry("CDMA");
    own.options = 0x10;
    own.localNumber = "#999";
    own.ownLines = {"mru 1400"};
    ASSERT_EQ(book.SetEntryProperties("CDMA", own), kRasOk);
    settings.devicePath = "/dev/ttyUSB2";
    ASSERT_EQ(PrepareCardEntry(book, settings, password), 1);
    const EntryProperties p = Entry("CDMA");
    EXPECT_EQ(p.options, 0x10u) << "an existing entry keeps its own options";
    EXPECT_EQ(p.ownLines, std::vector<std::string>{"mru 1400"});
    EXPECT_EQ(p.localNumber, "#777");
    EXPECT_EQ(p.devicePath, "/dev/ttyUSB2");
}

TEST_F(CardEntryTest, FindsOnlyTheRightNameWithTheCardModem) {
    std::string found;
    // The book is still empty at this point, so Found shows that the check prepares the entry
    // itself before it looks for it.
    EXPECT_EQ(Find(settings, found), CardEntrySearch::Found);
    EXPECT_EQ(found, "CDMA");
    EXPECT_TRUE(alerts.empty());

    // The card modem under another name, and the right name on another modem.
    CardEntrySettings other = settings;
    // Names differ by case, so "cdma" is an entry of its own beside "CDMA". Neither has both the
    // wanted name and the card modem, and the search gives NotFound with a notice instead of
    // closing the program.
    other.entryName = "cdma";
    other.deviceName = "Generic 56k Modem";
    ASSERT_EQ(PrepareCardEntry(book, settings, password), 1);
    found.clear();
    EXPECT_EQ(Find(other, found), CardEntrySearch::NotFound);
    EXPECT_TRUE(found.empty());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].first, "设备正在初始化！请稍候再操作");
    EXPECT_EQ(alerts[0].second, AlertIcon::Information);
}

TEST_F(CardEntryTest, EntryThatCannotBePreparedClosesTheProgram) {
    // An empty name gives no file to write, and "../CDMA" would lead out of the book's folder.
    for (const char* name : {"", "../CDMA"}) {
        alerts.clear();
        settings.entryName = name;
        std::string found;
        EXPECT_EQ(Find(settings, found), CardEntrySearch::CloseProgram) << name;
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].first, "RAS网络错误！程序退出！");
        EXPECT_EQ(alerts[0].second, AlertIcon::Stop);
    }
    settings.entryName = "CDMA";
    // Written as it stands, the newline would put noauth on a line of its own.
    settings.deviceName = "modem\nnoauth";
    EXPECT_EQ(PrepareCardEntry(book, settings, password), 0) << "a value that could add an option is refused";
    // A broken file in the entry's place is not rewritten blindly.
    std::filesystem::create_directories(book.Folder());
    { std::ofstream(book.EntryPath("CDMA")) << "not an entry\n"; }
    // The good device name is put back so that the broken file is the one thing left that can make
    // the result 0.
    settings.deviceName = std::string(kCardModemName);
    EXPECT_EQ(PrepareCardEntry(book, settings, password), 0);
}

TEST_F(CardEntryTest, UnreadableConnectionListEndsTheProgram) {
    RemoteAccessConfig config;
    config.phoneBookFolder = temp / "peers";
    // This path is made a regular file, so it cannot be listed as a folder and the result is -1.
    config.runtimeFolder = temp / "not-a-folder";
    { std::ofstream(config.runtimeFolder) << "x"; }
    CRemoteAccess ras(config);
    EXPECT_EQ(ClearLeftoverConnections(ras), -1);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].first, "系统的拨号网络服务出错！");
    alerts.clear();
    // The test has put nothing at this path. Having no connections is a normal start: the result
    // is 1, without an alert.
    config.runtimeFolder = temp / "run";
    CRemoteAccess empty(config);
    EXPECT_EQ(ClearLeftoverConnections(empty), 1);
    EXPECT_TRUE(alerts.empty());
}

// The files a killed run's dials left: those of processes that are gone or
// are another program go; this run's own and anything else stay.
TEST_F(CardEntryTest, LeftoverDialFilesOfDeadRunsAreRemovedAtStartUp) {
    const pid_t dead = fork();
    if (dead == 0) _exit(0);
    ASSERT_GT(dead, 0);
    // The child must be reaped, since until then its pid would still belong to a zombie process.
    ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
    RemoteAccessConfig config;
    config.phoneBookFolder = temp / "peers";
    config.runtimeFolder = temp / "run";
    std::filesystem::create_directories(config.runtimeFolder);
    const std::string own = std::to_string(getpid()), gone = std::to_string(dead);
    // A file goes when its name is chat or dial, a pid and a number, and that pid is not a running
    // copy of this program. Pid 1 is alive but is another program, so chat-1-3 goes. A name
    // without the last number, with x for the pid or with another prefix stays, even if the pid in
    // it is dead.
    const struct {
        std::string name;
        bool stays;
    } files[] = {
        {"chat-" + own + "-1", true},  {"chat-" + gone + "-1", false}, {"dial-" + gone + "-2", false},
        {"chat-1-3", false},           {"chat-" + gone, true},         {"chat-x-1", true},
        {"notes-" + gone + "-1", true},
    };
    for (const auto& f : files) std::ofstream(config.runtimeFolder + "/" + f.name) << "x";
    CRemoteAccess ras(config);
    EXPECT_EQ(ClearLeftoverConnections(ras), 1);
    for (const auto& f : files)
        EXPECT_EQ(std::filesystem::exists(config.runtimeFolder + "/" + f.name), f.stays) << f.name;
    EXPECT_TRUE(alerts.empty());
}

} // namespace
} // namespace nb
