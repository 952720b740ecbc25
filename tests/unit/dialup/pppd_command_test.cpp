/*
 * Follows a dial attempt from the command line to the message shown when it fails. The connect
 * command goes through a real shell, the complete argument list through the real pppd, and the
 * chat script is checked as text. pppd's log lines are then mapped to RASCS_ states, and its wait
 * status or the errno of a failed start to a text for the user. The chat script and the log parser
 * share one phrase, "nb3150: port opened", so the two must change together.
 */
#include "core/dialup/chat_script.h"
#include "core/dialup/dial_errors.h"
#include "core/dialup/entry_book.h"
#include "core/dialup/pppd_command.h"
#include "core/dialup/pppd_log_parser.h"
#include "core/dialup/ras_types.h"
#include "run_program.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <sys/wait.h>

namespace nb {
namespace {

TEST(PppdCommand, ConnectCommandSurvivesTheShellWithAnyPath) {
    // The second path holds both kinds of quotes, a command substitution, backticks and a
    // semicolon. If the shell acted on one of them, the echoed path would differ from the one
    // given.
    for (const std::string path : {"/run/user/1000/lumo-nb3150/chat-1", "/tmp/it's here/\"x\" $(touch y)/`id`;z"}) {
        // echo takes the place of chat and prints the arguments it was given, so the output is
        // exactly what chat would receive.
        const auto r = test::RunProgram({"/bin/sh", "-c", ConnectCommand("/bin/echo", path)}, std::chrono::seconds(10));
        EXPECT_EQ(r.exitStatus, 0);
        EXPECT_EQ(r.output, "-s -f " + path + "\n");
    }
}

TEST(PppdCommand, RealPppdParsesTheWholeDialCommandLine) {
    test::TempFolder temp;
    CEntryBook book(temp / "peers");
    EntryProperties p = book.DefaultProperties();
    p.options = 0x38010218;
    p.localNumber = "#777";
    p.deviceName = "LUMO CDMA2000 1x Voice Fax Modem";
    p.devicePath = "/dev/null";
    ASSERT_EQ(book.SetEntryProperties("CDMA", p), kRasOk);
    // The password carries a quote and the canary word, so a quoting error in the secrets file
    // makes pppd stop here as well.
    ASSERT_EQ(book.SetDialParams("CDMA", "card", "pass\" nb-leak-canary \""), kRasOk);
    auto argv = PppdArguments("/usr/sbin/pppd", book.EntryPath("CDMA"), book.SecretsPath("CDMA"),
                              ConnectCommand("/usr/sbin/chat", temp / "it's \"a\" chat"));
    // PppdParses puts the program's path in front itself; left in, this one would be read as an
    // option.
    argv.erase(argv.begin());
    std::string skip;
    const std::string verdict = test::PppdParses(argv, skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    EXPECT_EQ(verdict, "");
}

TEST(PppdCommand, ResolvesPppdBeyondTheUsersPath) {
    // A name with a slash is taken as it stands, without a search.
    EXPECT_EQ(ResolveProgram("/opt/x/pppd"), "/opt/x/pppd");
    EXPECT_EQ(ResolveProgram("no-such-program-anywhere"), "");
    if (std::filesystem::exists("/usr/sbin/pppd")) {
        // Copied into a string before PATH is changed, because the pointer from getenv may not
        // outlive the setenv. The narrowed PATH leaves out /usr/sbin, as an ordinary user's often
        // does, and pppd must be found all the same.
        const std::string path = ::getenv("PATH") ? ::getenv("PATH") : "";
        ::setenv("PATH", "/usr/bin:/bin", 1);
        EXPECT_EQ(ResolveProgram("pppd"), "/usr/sbin/pppd");
        ::setenv("PATH", path.c_str(), 1);
    }
}

TEST(ChatScript, DialsTheNumberAndAnnouncesThePort) {
    const std::string s = RenderChatScript("#777");
    EXPECT_NE(s.find("OK \"ATD#777\"\n"), std::string::npos);
    // ParsePppdLogLine looks for this very text and reports RASCS_PortOpened for it.
    EXPECT_NE(s.find("SAY \"nb3150: port opened\\n\\c\""), std::string::npos);
    EXPECT_NE(s.find("CONNECT \"\""), std::string::npos);
}

TEST(PppdLog, LinesBecomeProgressStates) {
    struct Case {
        const char* line;
        // 0 means that the line reports no progress, which is so for failures and unknown text
        // too. The remote address gives 0 because the local one has already reported
        // RASCS_Connected.
        int state;
    } cases[] = {
        {"nb3150: port opened", RASCS_PortOpened},
        {"Serial connection established.", RASCS_DeviceConnected},
        {"Connect: ppp0 <--> /dev/ttyUSB0", RASCS_Authenticate},
        {"PAP authentication succeeded", RASCS_Authenticated},
        {"CHAP authentication succeeded: Welcome", RASCS_Authenticated},
        {"local  IP address 10.1.2.3", RASCS_Connected},
        {"remote IP address 10.64.64.64", 0},
        {"CHAP authentication failed", 0},
        // The peer's own words are no progress of ours.
        {"Remote message: PAP authentication succeeded", 0},
        {"Remote message: x authentication succeeded: y", 0},
        {"Connection terminated.", 0},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ParsePppdLogLine(c.line).state, c.state) << c.line;
    EXPECT_EQ(ParsePppdLogLine("Using interface ppp1\r").interfaceName, "ppp1");
    // An interface name is taken only when it looks like one; text with slashes and dots gives an
    // empty name.
    EXPECT_EQ(ParsePppdLogLine("Using interface ../../etc").interfaceName, "");
}

TEST(DialErrors, EveryExitStatusAndSignalHasItsOwnText) {
    // Collects each text seen so far; insert reports false for one already there, so two causes
    // sharing a message fail the test.
    std::set<std::string> texts;
    for (int status = 0; status <= 19; ++status) {
        // A normal exit keeps its code in the second byte of the wait status: exit 19 arrives as
        // 19 << 8 = 4864. A bare signal number, as with SIGKILL below, means that the signal ended
        // the process.
        const std::string t = DialErrorText(DialErrorForWaitStatus(status << 8));
        EXPECT_FALSE(t.empty());
        EXPECT_TRUE(texts.insert(t).second) << "status " << status << " shares its text: " << t;
    }
    EXPECT_EQ(DialErrorText(kDialExitBase + 0), "拨号程序已结束，连接未能建立。");
    EXPECT_EQ(DialErrorText(kDialExitBase + 19), "用户名或口令未通过验证。");
    EXPECT_EQ(DialErrorText(kDialExitBase + 4), "系统内核不支持 PPP，无法建立拨号连接。");
    const std::string killed = DialErrorText(DialErrorForWaitStatus(SIGKILL));
    EXPECT_NE(killed.find("信号 9"), std::string::npos) << killed;
    EXPECT_TRUE(texts.insert(killed).second);
    // A status without a text of its own must at least show its number.
    EXPECT_NE(DialErrorText(kDialExitBase + 42).find("42"), std::string::npos);
    for (int code : {kDialPppdMissing, kDialPppdNotPermitted, kDialPppdNotStarted, kRasInvalidParameter,
                     kRasEntryNotFound, 99999}) {
        EXPECT_TRUE(texts.insert(DialErrorText(code)).second) << code;
    }
    EXPECT_EQ(DialErrorForSpawnFailure(ENOENT), kDialPppdMissing);
    EXPECT_EQ(DialErrorForSpawnFailure(EACCES), kDialPppdNotPermitted);
}

} // namespace
} // namespace nb
