#include "dial_fixture.h"
#include "core/dialup/dial_errors.h"
#include "core/dialup/process_info.h"
#include "core/messages.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace nb {
namespace {

using namespace std::chrono_literals;
using test::DialFixture;

class RemoteAccessTest : public DialFixture {
protected:
    RasDialParams Params() const { return RasDialParams{kEntry, "#777", "card", "vnet.mobi"}; }

    // Waits until the handle is gone (status 6) after a hang-up.
    bool Gone(CRemoteAccess& ras, HRASCONN c, std::chrono::milliseconds limit = 15s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        int state = 0, error = 0;
        while (std::chrono::steady_clock::now() < end) {
            // Polls without pumping the queue, so the end of a connection must not depend on
            // window messages being delivered.
            if (ras.GetConnectStatus(c, state, error) == kRasInvalidHandle) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    int StatusState(CRemoteAccess& ras, HRASCONN c) {
        int state = 0, error = 0;
        // An invalid handle gives -1, so comparing the result with an expected state fails instead
        // of reading a stale value.
        return ras.GetConnectStatus(c, state, error) == kRasOk ? state : -1;
    }

    // A folder that was never created counts as empty, since a dial refused early may not get as
    // far as making it. The error_code forms keep a missing path from throwing.
    bool FolderEmpty(const std::string& path) {
        std::error_code ec;
        return !std::filesystem::exists(path, ec) || std::filesystem::is_empty(path, ec);
    }
};

// The full good path: progress events, the number sent to the card, where the password may appear,
// the list of connections, and what is left after the hang-up.
TEST_F(RemoteAccessTest, DialReportsEachStateConnectsAndHangsUp) {
    Behave("NB_FAKE_PPPD_PASSWORD", "vnet.mobi");
    CRemoteAccess ras(Config());
    WriteCardEntry(ras.PhoneBook());
    HRASCONN c = kNoConnection;
    ASSERT_EQ(ras.Dial(Params(), window.handle(), c), 0);
    ASSERT_NE(c, kNoConnection);
    ASSERT_TRUE(PumpUntil([&] { return !DialStates().empty() && DialStates().back() == RASCS_Connected; }))
        << "states so far: " << DialStates().size() << ", error " << DialError();
    // Comparing the whole list catches a state that is missing, repeated or out of order, which
    // waiting for the last one does not.
    EXPECT_EQ(DialStates(), (std::vector<int>{RASCS_PortOpened, RASCS_DeviceConnected, RASCS_Authenticate,
                                              RASCS_Authenticated, RASCS_Connected}));
    EXPECT_TRUE(card.WaitForLine("ATD#777", 1s));
    EXPECT_EQ(StatusState(ras, c), RASCS_Connected);
    // The password reaches pppd only through the private secrets file.
    std::vector<ConnectionRecord> records;
    // The record on disk gives the pid, through which the process's arguments and environment are
    // read from /proc.
    ASSERT_EQ(CConnectionList(temp / "run").Load(records), 1);
    ASSERT_EQ(records.size(), 1u);
    for (const auto& arg : ProcessArguments(records[0].pid)) EXPECT_EQ(arg.find("vnet.mobi"), std::string::npos) << arg;
    // Only the stand-in's own instruction of what to expect may name it.
    std::string environment = test::ReadWholeFile("/proc/" + std::to_string(records[0].pid) + "/environ");
    // Entries in environ end with a NUL byte, so the terminator is added and removed with the
    // entry. It is appended as a character because one inside the literal would end the string
    // there.
    const std::string instruction = std::string("NB_FAKE_PPPD_PASSWORD=vnet.mobi") + '\0';
    ASSERT_NE(environment.find(instruction), std::string::npos);
    environment.erase(environment.find(instruction), instruction.size());
    EXPECT_EQ(environment.find("vnet.mobi"), std::string::npos);
    EXPECT_EQ(ras.InterfaceName(c), "ppp0");
    std::vector<RasConnection> up;
    ASSERT_EQ(ras.EnumConnections(up), kRasOk);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].entryName, kEntry);
    EXPECT_EQ(up[0].deviceName, kModemName);

    ASSERT_EQ(ras.HangUp(c), kRasOk);
    // Waiting for the handle to go comes first: the clean-up of the folder is checked only after
    // the connection has ended.
    EXPECT_TRUE(Gone(ras, c));
    EXPECT_EQ(DialError(), 0) << "a hang-up is not reported as a dial error";
    EXPECT_TRUE(FolderEmpty(temp / "run")) << "connection record and chat script are removed";
    ASSERT_EQ(ras.EnumConnections(up), kRasOk);
    EXPECT_TRUE(up.empty());
}

// A refused login stops the progress at Authenticate, so neither Authenticated nor Connected may
// be reported. The error is pppd's own exit status added to a base, here 19 for failed
// authentication.
TEST_F(RemoteAccessTest, RefusedLoginIsReportedWithItsText) {
    Behave("NB_FAKE_PPPD_PASSWORD", "the right one");
    CRemoteAccess ras(Config());
    WriteCardEntry(ras.PhoneBook());
    HRASCONN c = kNoConnection;
    ASSERT_EQ(ras.Dial(Params(), window.handle(), c), 0);
    ASSERT_TRUE(PumpUntil([&] { return DialError() != 0; }));
    EXPECT_EQ(DialError(), kDialExitBase + 19);
    EXPECT_EQ(DialErrorText(DialError()), "用户名或口令未通过验证。");
    EXPECT_EQ(DialStates(), (std::vector<int>{RASCS_PortOpened, RASCS_DeviceConnected, RASCS_Authenticate}));
    // A failed dial still holds its handle, which must be hung up like a live one.
    ASSERT_EQ(ras.HangUp(c), kRasOk);
    EXPECT_TRUE(Gone(ras, c, 2s));
}

// With pppd gone before it reported anything, the exit status 2 is all there is: one error event
// and no progress state.
TEST_F(RemoteAccessTest, PppdThatDiesAtOnceIsADialError) {
    Behave("NB_FAKE_PPPD_EXIT", "2");
    Behave("NB_FAKE_PPPD_EXIT_AT", "start");
    CRemoteAccess ras(Config());
    WriteCardEntry(ras.PhoneBook());
    HRASCONN c = kNoConnection;
    ASSERT_EQ(ras.Dial(Params(), window.handle(), c), 0);
    ASSERT_TRUE(PumpUntil([&] { return DialError() != 0; }));
    EXPECT_EQ(DialError(), kDialExitBase + 2);
    EXPECT_TRUE(DialStates().empty());
    ras.HangUp(c);
    EXPECT_TRUE(Gone(ras, c, 2s));
    EXPECT_TRUE(FolderEmpty(temp / "run"));
}

TEST_F(RemoteAccessTest, MissingOrForbiddenPppdFailsAtOnce) {
    RemoteAccessConfig config = Config();
    config.pppdPath = temp / "no-such-pppd";
    {
        CRemoteAccess ras(config);
        WriteCardEntry(ras.PhoneBook());
        // Starts with a value that looks like a handle, to show that a failed dial overwrites it.
        HRASCONN c = 7;
        EXPECT_EQ(ras.Dial(Params(), window.handle(), c), kDialPppdMissing);
        EXPECT_EQ(c, kNoConnection);
    }
    { std::ofstream(config.pppdPath) << "#!/bin/sh\n"; }
    ::chmod(config.pppdPath.c_str(), 0600);
    CRemoteAccess ras(config);
    HRASCONN c = kNoConnection;
    // The file now exists but mode 0600 has no execute bit, so the code must differ from that for
    // a missing file. The entry written in the block above is still in the phone book folder.
    EXPECT_EQ(ras.Dial(Params(), window.handle(), c), kDialPppdNotPermitted);
    EXPECT_TRUE(FolderEmpty(temp / "run")) << "no chat script is left behind";
}

// Options and chat script are text, so a line break or quote in a value could end it early and
// begin something else. In pppd's secrets a leading @ names a file to read the secret from. The
// last value is simply too long. Each must be refused before anything is started.
TEST_F(RemoteAccessTest, DialRefusesValuesThatCouldAddOptions) {
    CRemoteAccess ras(Config());
    WriteCardEntry(ras.PhoneBook());
    HRASCONN c = kNoConnection;
    for (RasDialParams p : {RasDialParams{kEntry, "#777\nATH", "u", "p"}, RasDialParams{kEntry, "#777\"", "u", "p"},
                            RasDialParams{kEntry, "#777", "u\nnoauth", "p"},
                            RasDialParams{kEntry, "#777", "u", "@/etc/shadow"},
                            RasDialParams{kEntry, "#777", std::string(1100, 'u'), "p"}}) {
        EXPECT_EQ(ras.Dial(p, window.handle(), c), kRasInvalidParameter) << p.phoneNumber << " / " << p.userName;
    }
    EXPECT_EQ(ras.Dial(RasDialParams{"no such entry", "#777", "u", "p"}, window.handle(), c), kRasEntryNotFound);
    // The path leads back into the phone book folder itself, so it is the form of the name that is
    // refused, not a missing entry.
    EXPECT_EQ(ras.Dial(RasDialParams{"../peers/CDMA", "#777", "u", "p"}, window.handle(), c), kRasInvalidName);
}

// A refused dial, a stale handle and a missing pppd each carry their code and
// the text the dial-up page shows for it.
TEST_F(RemoteAccessTest, FailuresCarryTheirCodeAndText) {
    RemoteAccessConfig config = Config();
    config.pppdPath = temp / "no-such-pppd";
    CRemoteAccess ras(config);
    WriteCardEntry(ras.PhoneBook());
    // These two are reported with their own codes although pppd is missing as well, so the
    // parameters and the entry are checked before the program.
    const Failure bad = ras.Dial(RasDialParams{kEntry, "#777\nATH", "u", "p"}, window.handle()).failure();
    const Failure unknown = ras.Dial(RasDialParams{"no such entry", "#777", "u", "p"}, window.handle()).failure();
    const Failure missing = ras.Dial(Params(), window.handle()).failure();
    // No dial here succeeded, so 99 cannot be a handle that was given out.
    const Failure stale = ras.ConnectionStatus(99).failure();
    const Failure staleEnd = ras.EndConnection(99).failure();
    for (const auto& [failure, code] : {std::pair{bad, kRasInvalidParameter}, std::pair{unknown, kRasEntryNotFound},
                                        std::pair{missing, kDialPppdMissing}, std::pair{stale, kRasInvalidHandle},
                                        std::pair{staleEnd, kRasInvalidHandle}}) {
        EXPECT_EQ(failure.code, code);
        EXPECT_FALSE(failure.message.empty()) << code;
        EXPECT_EQ(failure.message, ras.ErrorText(code));
    }
}

TEST_F(RemoteAccessTest, DroppedLinkTurnsTheStatusToDisconnected) {
    Behave("NB_FAKE_PPPD_DROP_MS", "300");
    CRemoteAccess ras(Config());
    WriteCardEntry(ras.PhoneBook());
    HRASCONN c = kNoConnection;
    ASSERT_EQ(ras.Dial(Params(), window.handle(), c), 0);
    // Connected may pass unseen between two checks; the wait is for the state that lasts.
    ASSERT_TRUE(PumpUntil([&] { return StatusState(ras, c) == RASCS_Disconnected; }));
    int state = 0, error = 0;
    ASSERT_EQ(ras.GetConnectStatus(c, state, error), kRasOk) << "the handle stays valid until it is hung up";
    // Exit status 16 is pppd's for a link ended by the modem hanging up.
    EXPECT_EQ(error, kDialExitBase + 16);
    EXPECT_EQ(DialError(), 0) << "a drop after connecting is not a dial error";
    ras.HangUp(c);
    EXPECT_TRUE(Gone(ras, c, 2s));
}

TEST_F(RemoteAccessTest, PppdThatIgnoresSigtermGetsSigkill) {
    Behave("NB_FAKE_PPPD_IGNORE_TERM", "1");
    RemoteAccessConfig config = Config();
    // Shortens the wait between the two signals. SIGKILL cannot be ignored, so the handle must go
    // even though SIGTERM had no effect.
    config.killBound = 300ms;
    CRemoteAccess ras(config);
    WriteCardEntry(ras.PhoneBook());
    HRASCONN c = kNoConnection;
    ASSERT_EQ(ras.Dial(Params(), window.handle(), c), 0);
    ASSERT_TRUE(PumpUntil([&] { return StatusState(ras, c) == RASCS_Connected; }));
    ras.HangUp(c);
    EXPECT_TRUE(Gone(ras, c));
}

// Finds a connection through the records on disk alone, since this CRemoteAccess never dialled it,
// and ends it with SIGTERM.
TEST_F(RemoteAccessTest, LeftoverConnectionIsFoundAndHungUp) {
    RemoteAccessConfig config = Config();
    const pid_t pid = StartLeftoverPppd(config);
    CConnectionList list(config.runtimeFolder);
    CEntryBook book(config.phoneBookFolder);
    // A record whose pid now belongs to another process must never be signalled.
    ConnectionRecord reused{::getpid(), 1, kEntry, kModemName, book.EntryPath(kEntry)};
    ASSERT_EQ(list.Add(reused), 1);

    CRemoteAccess ras(config);
    std::vector<RasConnection> up;
    ASSERT_EQ(ras.EnumConnections(up), kRasOk);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].deviceName, kModemName);
    ASSERT_EQ(ras.HangUp(up[0].handle), kRasOk);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(test::EndedBySigterm(status)) << status;
    EXPECT_TRUE(Gone(ras, up[0].handle));
    std::vector<ConnectionRecord> left;
    ASSERT_EQ(list.Load(left), 1);
    EXPECT_TRUE(left.empty()) << "both the ended and the stale record are dropped";
}

} // namespace
} // namespace nb
