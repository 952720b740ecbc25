/*
 * Covers the dial setup that belongs to the whole system: which numbers and devices are accepted,
 * how WriteSystemDialSetup stores them as a pppd peer file and a chat script, and how
 * ReadSystemDialSetup reads them back. The packaged copies must equal what the renderers give for
 * the installed values. pppd then judges the peer file, and Debian's chat runs the script against
 * a pseudo-terminal on which the test plays the card. The tests that need those programs are
 * skipped where they are not installed.
 */
#include "core/dialup/system_peer.h"
#include "run_program.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <set>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

extern char** environ;

namespace nb {
namespace {
namespace fs = std::filesystem;

TEST(DialSetupInput, OnlyTheStrictGrammarIsAccepted) {
    // The longest number here has 32 characters; the same digits with one more are refused below.
    for (const char* n : {"#777", "0", "+8613912345678", "*99#", "12345678901234567890123456789012"})
        EXPECT_TRUE(IsSetupNumber(n)) << n;
    // Nothing is trimmed or unquoted: one stray space, quote or line end refuses the number.
    // Full-width digits are no digits here.
    for (const char* n : {"", "#777\n", "#777 ", " #777", "\"#777\"", "'1'", "1\\2", "@1", "12a", "１２",
                          "123456789012345678901234567890123", "#777;id", "1\r"})
        EXPECT_FALSE(IsSetupNumber(n)) << n;
    for (const char* d : {"/dev/nb3150", "/dev/ttyS0", "/dev/pts/7", "/dev/serial/by-id/usb-LUMO_NB-3150.if00-port0"})
        EXPECT_TRUE(IsSetupDevice(d)) << d;
    // Empty, "." and ".." parts of a path are refused, and so is a trailing slash, yet dots within
    // a name are fine, as in the by-id name above.
    for (const char* d : {"", "/dev/", "/dev", "dev/ttyS0", "/etc/shadow", "/dev/../etc/shadow", "/dev/./ttyS0",
                          "/dev//ttyS0", "/dev/ttyS0/", "/dev/tty S0", "/dev/ttyS0\n", "/dev/\"x\"", "/dev/x'y",
                          "/dev/x\\y", "/dev/@x", "/dev/ttyé", "/devx/ttyS0", "/dev/x#y"})
        EXPECT_FALSE(IsSetupDevice(d)) << d;
    // The prefix has 18 characters, so this path has 128, the longest accepted.
    const std::string longest = "/dev/serial/by-id/" + std::string(110, 'a');
    EXPECT_TRUE(IsSetupDevice(longest));
    EXPECT_FALSE(IsSetupDevice(longest + "a"));
}

TEST(DialSetupFiles, ThePackageShipsWhatTheHelperWritesForTheInstalledValues) {
    // Compared byte for byte: a change to a renderer or to an installed value needs the packaged
    // files changed with it.
    EXPECT_EQ(test::ReadWholeFile(NB_SOURCE_DIR "/packaging/etc/ppp/peers/nb3150"), RenderSystemPeer(kInstalledDevice));
    EXPECT_EQ(test::ReadWholeFile(NB_SOURCE_DIR "/packaging/etc/chatscripts/nb3150"),
              RenderSystemChat(kInstalledNumber));
    const SystemDialSetup installed =
        ReadSystemDialSetup(NB_SOURCE_DIR "/packaging/etc/ppp/peers", NB_SOURCE_DIR "/packaging/etc/chatscripts");
    EXPECT_EQ(installed.device, kInstalledDevice);
    EXPECT_EQ(installed.number, kInstalledNumber);
}

// Lists whatever is in the folder, so a temporary file left by a write makes the comparison fail.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

class DialSetupWrite : public ::testing::Test {
protected:
    void SetUp() override {
        // Unlike the entry book's tests, these make the folders first, as they would exist on an
        // installed system.
        fs::create_directories(peers);
        fs::create_directories(chats);
    }
    test::TempFolder temp;
    std::string peers = temp / "ppp/peers";
    std::string chats = temp / "chatscripts";
};

TEST_F(DialSetupWrite, WritesBothFilesReadableByAllAndReadsThemBack) {
    // A neighbour's file that the write must leave alone.
    std::ofstream(peers + "/provider") << "kept\n";
    ASSERT_EQ(WriteSystemDialSetup(peers, chats, "#778", "/dev/ttyUSB0"), 1);
    EXPECT_EQ(Names(peers), (std::set<std::string>{"nb3150", "provider"}));
    EXPECT_EQ(Names(chats), std::set<std::string>{"nb3150"});
    // Readable by everyone, in contrast to the 0600 of the entry book's files.
    EXPECT_EQ(test::FileMode(peers + "/nb3150"), 0644);
    EXPECT_EQ(test::FileMode(chats + "/nb3150"), 0644);
    const SystemDialSetup back = ReadSystemDialSetup(peers, chats);
    EXPECT_EQ(back.device, "/dev/ttyUSB0");
    EXPECT_EQ(back.number, "#778");
    // A file that is not in the written shape reads as nothing to compare with.
    std::ofstream(chats + "/nb3150") << "OK \"ATD#77x\"\n";
    // The x makes the dial string no valid number, so the result is empty and not the usable part
    // "#77".
    EXPECT_EQ(ReadSystemDialSetup(peers, chats).number, "");
}

TEST_F(DialSetupWrite, RefusedInputWritesNothing) {
    // One value of each pair is acceptable, so either of them alone must stop the write. Both
    // folders stay empty, so the good half is not written either.
    for (const auto& [number, device] : std::vector<std::pair<std::string, std::string>>{
             {"#777\nconnect /bin/sh", "/dev/ttyS0"}, {"#777", "/dev/ttyS0\nnoauth"}, {"#777", "/dev/../etc/x"},
             {"", "/dev/ttyS0"}, {"#777", ""}}) {
        EXPECT_EQ(WriteSystemDialSetup(peers, chats, number, device), 0) << number << " " << device;
    }
    EXPECT_TRUE(fs::is_empty(peers));
    EXPECT_TRUE(fs::is_empty(chats));
}

TEST_F(DialSetupWrite, ALinkAtEitherNameIsReplacedNotFollowed) {
    const std::string victim = temp / "victim";
    std::ofstream(victim) << "untouched\n";
    fs::create_symlink(victim, peers + "/nb3150");
    fs::create_symlink(victim, chats + "/nb3150");
    ASSERT_EQ(WriteSystemDialSetup(peers, chats, "#777", "/dev/nb3150"), 1);
    EXPECT_EQ(test::ReadWholeFile(victim), "untouched\n");
    // symlink_status looks at the name itself; status would follow a link and call it a regular
    // file too.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(peers + "/nb3150")));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(chats + "/nb3150")));
    EXPECT_EQ(test::ReadWholeFile(peers + "/nb3150"), RenderSystemPeer("/dev/nb3150"));
}

TEST_F(DialSetupWrite, PppdParsesThePeerFileWritten) {
    ASSERT_EQ(WriteSystemDialSetup(peers, chats, "*99#", "/dev/null"), 1);
    std::string skip;
    const std::string verdict = test::PppdParses({"file", peers + "/nb3150"}, skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    EXPECT_EQ(verdict, "");
}

// Plays the card to Debian's chat on a pty (chat wants a terminal): answers
// "AT" and the dial command; returns what chat sent and its exit status.
std::pair<std::string, int> ChatAgainstCard(const std::string& script) {
    int sv[2];
    // The test holds the master side. O_NOCTTY keeps the pseudo-terminal from becoming its
    // controlling terminal, and the other side can be opened only after grantpt and unlockpt.
    sv[0] = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (sv[0] < 0 || ::grantpt(sv[0]) != 0 || ::unlockpt(sv[0]) != 0) return {"", -1};
    sv[1] = ::open(::ptsname(sv[0]), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (sv[1] < 0) return {"", -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, sv[1], 0);
    posix_spawn_file_actions_adddup2(&actions, sv[1], 1);
    // chat's messages on standard error are dropped, so only what it sends to the card is
    // collected.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> argv = {"/usr/sbin/chat", "-t", "5", "-f", script};
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    // The parent's copy of the other side is closed next; while it stayed open, the read below
    // would not fail when chat ends.
    posix_spawn_file_actions_destroy(&actions);
    ::close(sv[1]);
    std::string sent;
    // The pty echoes nothing back once chat has made it raw; what chat wrote
    // is read here as it went out.
    bool answeredAt = false, answeredDial = false;
    while (spawned == 0) {
        pollfd p{sv[0], POLLIN, 0};
        // Longer than the 5 seconds given to chat by -t, so chat gives up first and its own exit
        // status is seen.
        if (::poll(&p, 1, 10000) <= 0) break;
        char buf[256];
        const ssize_t n = ::read(sv[0], buf, sizeof buf);
        if (n <= 0) break;  // EIO once chat has closed its side
        // A command may arrive in pieces, so the searches run over everything sent so far.
        sent.append(buf, static_cast<std::size_t>(n));
        if (!answeredAt && sent.find("AT\r") != std::string::npos) {
            (void)!::write(sv[0], "\r\nOK\r\n", 6);
            answeredAt = true;
        }
        // Answers only when a carriage return follows the dial command. In "AT\rATD#7" the last
        // one is at 2, before ATD at 3; in "AT\rATD#777\r" it is at 10, so the number is complete.
        if (!answeredDial && sent.find("ATD") != std::string::npos && sent.rfind('\r') > sent.find("ATD")) {
            (void)!::write(sv[0], "\r\nCONNECT 115200\r\n", 18);
            answeredDial = true;
        }
    }
    ::close(sv[0]);
    // If chat could not be started this stays -1, which WIFEXITED does not take for a normal exit,
    // so the result is -1 too.
    int status = -1;
    if (spawned == 0) ::waitpid(pid, &status, 0);
    return {sent, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST_F(DialSetupWrite, ChatDialsExactlyTheNumberWritten) {
    if (::access("/usr/sbin/chat", X_OK) != 0) GTEST_SKIP() << "no /usr/sbin/chat here (Debian package ppp)";
    // Covers each special sign a number may hold, since chat gives some characters a meaning of
    // its own and must pass these on unchanged.
    for (const char* number : {"#777", "+8613912345678", "*99***1#"}) {
        ASSERT_EQ(WriteSystemDialSetup(peers, chats, number, "/dev/nb3150"), 1);
        const auto [sent, status] = ChatAgainstCard(chats + "/nb3150");
        EXPECT_EQ(status, 0) << sent;
        // The last step sends an empty line after CONNECT.
        EXPECT_EQ(sent, std::string("AT\rATD") + number + "\r\r") << number;
    }
}

} // namespace
} // namespace nb
