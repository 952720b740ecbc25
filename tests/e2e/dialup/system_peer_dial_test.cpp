// Dialling through the system's peer, as an installed program run by an
// ordinary user does: pppd is called with the peer and the user's own file,
// and the helper rewrites the peer only when the number or port differs
// from what it holds. A stand-in plays the helper and records how it was run.
#include "dial_fixture.h"
#include "core/dialup/dial_errors.h"
#include "core/dialup/system_peer.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace nb {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Each test starts from a peer and chat that already hold #777 and the simulated card's port, so
// whether the helper runs depends only on what a test then installs or dials.
class SystemPeerDialTest : public test::DialFixture {
protected:
    void SetUp() override {
        DialFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so the rest of this one has to
        // be left here.
        if (IsSkipped()) return;
        fs::create_directories(peers);
        fs::create_directories(chats);
        WriteInstalled("#777", card.SlavePath());
        {
            // The block closes the stream before any dial: the script is then complete on disk,
            // and Linux won't execute a file that is still open for writing.
            std::ofstream helper(helperPath);
            // Each argument goes on its own line and the file is overwritten by each run, so it
            // shows the latest run only. The exit status is read from the environment when the
            // script runs, so a test can change it without rewriting the script; unset means 0.
            helper << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (temp / "helper-args") << "'\nexit "
                   << "${NB_TEST_SETUP_EXIT:-0}\n";
        }
        fs::permissions(helperPath, fs::perms::owner_all);
        Behave("NB_FAKE_PPPD_PEERS", peers);
        Behave("NB_FAKE_PPPD_AS_USER", "1");
        Behave("NB_FAKE_PPPD_ARGV", temp / "pppd-argv");
    }

    // What the package or the helper leaves: the chat line points at this
    // test's script instead of the system's.
    void WriteInstalled(const std::string& number, const std::string& device) {
        std::string peer = RenderSystemPeer(device);
        const std::string systemChat = std::string(kSystemChatFolder) + "/" + kSystemPeerName;
        // Only the first mention of the chat path is replaced. If the rendered peer no longer held
        // that path, find would give npos and replace would throw, so the test can't go on to use
        // the system's chat.
        peer.replace(peer.find(systemChat), systemChat.size(), chats + "/" + kSystemPeerName);
        std::ofstream(peers + "/" + kSystemPeerName) << peer;
        std::ofstream(chats + "/" + kSystemPeerName) << RenderSystemChat(number);
    }

    RemoteAccessConfig PeerConfig(const std::string& elevate = "") const {
        RemoteAccessConfig c = Config();
        c.systemPeer = SystemPeerConfig{peers, chats, elevate, helperPath};
        return c;
    }

    RasDialParams Params(const std::string& number) const { return {kEntry, number, "card", "vnet.mobi"}; }

    // A successful HangUp doesn't mean the connection has ended. This pumps events until the
    // handle is no longer known; state and error are there only because the call needs them.
    bool Gone(CRemoteAccess& ras, HRASCONN c) {
        int state = 0, error = 0;
        return PumpUntil([&] { return ras.GetConnectStatus(c, state, error) == kRasInvalidHandle; }, 15s);
    }

    std::string HelperArgs() const {
        // The marker can't be confused with a run without arguments, which would leave a single
        // empty line.
        return fs::exists(temp / "helper-args") ? test::ReadWholeFile(temp / "helper-args") : "<not run>";
    }

    std::string peers = temp / "etc/ppp/peers";
    std::string chats = temp / "etc/chatscripts";
    std::string helperPath = temp / "nb3150-dial-setup";
};

TEST_F(SystemPeerDialTest, TheInstalledValuesDialAtOnceWithOnlyTheUsersOptionsInItsFile) {
    // An elevation program is named, yet nothing should call it, as the number and port dialled
    // match the installed ones.
    CRemoteAccess ras(PeerConfig("pkexec"));
    WriteCardEntry(ras.PhoneBook());
    HRASCONN c = kNoConnection;
    ASSERT_EQ(ras.Dial(Params("#777"), window.handle(), c), 0);
    ASSERT_TRUE(PumpUntil([&] { return !DialStates().empty() && DialStates().back() == RASCS_Connected; }))
        << "error " << DialError() << ": " << test::ReadWholeFile(temp / "pppd-argv");
    EXPECT_TRUE(card.WaitForLine("ATD#777", 1s));
    EXPECT_EQ(HelperArgs(), "<not run>");

    std::istringstream argv(test::ReadWholeFile(temp / "pppd-argv"));
    std::string call, name, file, userFile;
    // The record holds one argument per line: call, the peer's name, file, then the path of the
    // user's file. A line starting with "--- " follows the last argument.
    std::getline(argv, call);
    std::getline(argv, name);
    std::getline(argv, file);
    std::getline(argv, userFile);
    EXPECT_EQ(call + " " + name + " " + file, "call nb3150 file");
    std::string next;
    EXPECT_TRUE(std::getline(argv, next) && next.starts_with("--- ")) << "nothing more on the command line: " << next;
    EXPECT_EQ(test::FileMode(userFile), 0600);
    const std::string text = test::ReadWholeFile(userFile);
    // The newlines on both sides make each option match as a whole line, not as part of a longer
    // one.
    for (const char* wanted : {"\nnodetach\n", "\nlogfd 2\n", "\nuser \"card\"\n", "\nusepeerdns\n"})
        EXPECT_NE(text.find(wanted), std::string::npos) << wanted << " in\n" << text;
    // These belong in the installed peer. The search is for substrings, so "connect" rules out
    // "disconnect" too.
    for (const char* privileged : {"noauth", "connect", "/dev/", "115200", "crtscts"})
        EXPECT_EQ(text.find(privileged), std::string::npos) << privileged << " in\n" << text;

    ASSERT_EQ(ras.HangUp(c), kRasOk);
    EXPECT_TRUE(Gone(ras, c));
    EXPECT_FALSE(fs::exists(userFile)) << "the file with the account goes with pppd";
}

TEST_F(SystemPeerDialTest, AnotherNumberOrPortIsWrittenByTheHelperFirst) {
    const std::string device = card.SlavePath();
    // The first case differs only in the number, the second only in the port, so each difference
    // alone must be enough to call the helper.
    struct Case {
        std::string installedNumber, installedDevice, dialled;
    } cases[] = {
        {"#777", device, "#778"},
        {"#777", "/dev/nb3150", "#777"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.installedDevice + " " + k.dialled);
        // A record left by the previous case would otherwise pass for a run in this one.
        fs::remove(temp / "helper-args");
        WriteInstalled(k.installedNumber, k.installedDevice);
        CRemoteAccess ras(PeerConfig());
        WriteCardEntry(ras.PhoneBook());
        HRASCONN c = kNoConnection;
        ASSERT_EQ(ras.Dial(Params(k.dialled), window.handle(), c), 0);
        ASSERT_TRUE(PumpUntil([&] { return fs::exists(temp / "pppd-argv"); })) << DialError();
        EXPECT_EQ(HelperArgs(), k.dialled + "\n" + device + "\n");
        ASSERT_EQ(ras.HangUp(c), kRasOk);
        EXPECT_TRUE(Gone(ras, c));
        fs::remove(temp / "pppd-argv");
    }
}

TEST_F(SystemPeerDialTest, ARefusedOrMissingHelperEndsTheDialWithWhatAnAdministratorRuns) {
    struct Case {
        std::string elevate, exitStatus;
        int error;
    } cases[] = {
        {"", "126", kDialSetupRefused},                   // the user dismissed the dialog
        {"", "127", kDialSetupRefused},                   // not authorised
        {"", "1", kDialSetupFailed},                      // the helper itself failed
        {"no-such-pkexec-anywhere", "0", kDialSetupMissing},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.elevate + " " + k.exitStatus);
        log.messages.clear();
        Behave("NB_TEST_SETUP_EXIT", k.exitStatus);
        CRemoteAccess ras(PeerConfig(k.elevate));
        WriteCardEntry(ras.PhoneBook());
        HRASCONN c = kNoConnection;
        // Dial itself still succeeds: the helper's failure arrives later through the window, which
        // is why the test pumps until DialError is set.
        ASSERT_EQ(ras.Dial(Params("#778"), window.handle(), c), 0);
        ASSERT_TRUE(PumpUntil([&] { return DialError() != 0; }));
        EXPECT_EQ(DialError(), k.error);
        const std::string text = ras.ErrorText(DialError());
        // The quotes matter to whoever pastes the command, since a shell would take an unquoted
        // #778 as the start of a comment.
        EXPECT_NE(text.find("sudo " + helperPath + " '#778' '" + card.SlavePath() + "'"), std::string::npos) << text;
        EXPECT_FALSE(fs::exists(temp / "pppd-argv")) << "pppd never ran";
        ASSERT_EQ(ras.HangUp(c), kRasOk);
        EXPECT_TRUE(Gone(ras, c));
    }
    EXPECT_TRUE(fs::is_empty(temp / "run")) << "no file of the dial is left";
}

TEST_F(SystemPeerDialTest, ANumberOrPortTheHelperWouldRefuseIsRefusedAtOnce) {
    CRemoteAccess ras(PeerConfig());
    EntryProperties p = ras.PhoneBook().DefaultProperties();
    p.localNumber = "#777";
    p.deviceName = kModemName;
    // The number is the installed #777, so only the path can be the reason for this refusal.
    p.devicePath = "/tmp/not-a-device";
    ASSERT_EQ(ras.PhoneBook().SetEntryProperties(kEntry, p), kRasOk);
    HRASCONN c = kNoConnection;
    EXPECT_EQ(ras.Dial(Params("#777"), window.handle(), c), kDialSetupBadValue);
    // A valid port is put back, so the second refusal can only come from the number, which has 33
    // digits. Both errors are returned by Dial itself, so there is nothing to hang up.
    WriteCardEntry(ras.PhoneBook());
    EXPECT_EQ(ras.Dial(Params("123456789012345678901234567890123"), window.handle(), c), kDialSetupBadValue);
    EXPECT_EQ(HelperArgs(), "<not run>");
}

} // namespace
} // namespace nb
