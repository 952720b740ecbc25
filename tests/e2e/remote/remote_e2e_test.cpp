// The remote end to end: `nb3150 --status`, `--send-sms` and `--dial`
// against the built program on a simulated card, and the socket shut to
// every other user.
#include "../faults/fault_run.h"
#include "remote_run.h"
#include "core/dialup/net_recorder.h"
#include "core/dialup/usage_time.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <algorithm>
#include <iostream>
#include <memory>
#include <mutex>

#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nb::test {
namespace {

constexpr auto kStartUp = 30s;

std::string SocketPath(const AppRun& app) {
    return app.environment().value("XDG_RUNTIME_DIR").toStdString() + "/1234567890abc-" + std::to_string(getuid());
}

TEST(RemoteE2e, WithoutARunningCopyEveryRequestSaysSo) {
    AppRun app;
    for (const QStringList& args : {QStringList{"--status"}, QStringList{"--send-sms", "10086", "hi"},
                                    QStringList{"--dial", "10086"}, QStringList{"--connect"}}) {
        const Ran ran = RunRequest(app, args);
        EXPECT_EQ(ran.code, 2) << args.join(' ').toStdString();
        EXPECT_EQ(ran.err, "nb3150: 程序没有运行\n");
        EXPECT_EQ(ran.out, "");
    }
}

TEST(RemoteE2e, StatusWhileIdleAndWhileACallRings) {
    AppRun app;
    app.ShortenRingQuiet();
    app.Start();
    ASSERT_TRUE(app.WaitForEvent("activity 10", kStartUp));
    ASSERT_TRUE(app.WaitForCardLine("AT+CSQ?", 10s));

    const Ran idle = RunRequest(app, {"--status"});
    EXPECT_EQ(idle.code, 0) << idle.err;
    for (const char* line : {"card: ready", "ruim: ready", "activity: idle", "connected: no"})
        EXPECT_TRUE(HasLine(idle.out, line)) << line << "\n" << idle.out;
    EXPECT_NE(idle.out.find("\nmessages-waiting: "), std::string::npos) << idle.out;
    EXPECT_NE(idle.out.find("\nsignal: "), std::string::npos) << idle.out;

    app.WaitOutRingQuiet();
    ASSERT_EQ(app.card().Control("ring 13800138000").rfind("OK", 0), 0u);
    ASSERT_TRUE(app.WaitForEvent("activity 7", 10s));
    const Ran ringing = RunRequest(app, {"--status"});
    EXPECT_EQ(ringing.code, 0);
    EXPECT_TRUE(HasLine(ringing.out, "activity: ringing")) << ringing.out;

    const Ran refused = RunRequest(app, {"--send-sms", "10086", "现在不行"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, "设备正忙，请稍后再试\n");
    for (const auto& line : app.card().ReceivedLines()) EXPECT_NE(line, "AT+FSET=200");
}

TEST(RemoteE2e, SendGoesThroughTheMessagePage) {
    AppRun app;
    app.Start();
    ASSERT_TRUE(app.WaitForEvent("activity 10", kStartUp));
    const std::string text = "晚上七点见\n老地方 \\ 不见不散";
    const Ran ran = RunRequest(app, {"--send-sms", "13800138000", QString::fromStdString(text)});
    EXPECT_EQ(ran.code, 0) << ran.err;
    EXPECT_EQ(ran.out, "短信发送成功！\n");
    // The row follows the answer: it is written off the window's thread.
    EXPECT_TRUE(app.WaitForRows("sms_send", 1, 10s));
    EXPECT_EQ(NumbersIn(app.DatabasePath(), "sms_send"), std::vector<std::string>{"13800138000"});
    const auto sent = app.card().LastSentMessage();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->number, "13800138000");
    EXPECT_EQ(sent->text, text);
    EXPECT_TRUE(app.WaitForEvent("page 1", 1s));

    // Past one message the page's rule sends it in two parts, one row each.
    const Ran twoParts = RunRequest(app, {"--send-sms", "13800138000", QString(71, QLatin1Char('x'))});
    EXPECT_EQ(twoParts.code, 0) << twoParts.err;
    EXPECT_TRUE(app.WaitForRows("sms_send", 3, 10s));
    EXPECT_EQ(app.card().LastSentMessage()->text, "(2/2)" + std::string(6, 'x'));
}

TEST(RemoteE2e, SendIsRefusedDuringACallTheDialPadWasFilledFor) {
    FaultRun run;
    run.Start();
    AppRun& app = run.app();
    ASSERT_TRUE(app.WaitForEvent("activity 10", kStartUp));
    const Ran dial = RunRequest(app, {"--dial", "10086"});
    EXPECT_EQ(dial.code, 0) << dial.err;
    ASSERT_TRUE(app.WaitForEvent("page 4", 10s));
    ASSERT_TRUE(run.Feed("click 1016")) << run.Trace();  // "拨打", as the user presses it
    ASSERT_TRUE(app.WaitForCardLine("at+cdv10086", 10s)) << run.Trace();
    ASSERT_TRUE(app.WaitForEvent("activity 4", 10s)) << run.Trace();

    const Ran status = RunRequest(app, {"--status"});
    EXPECT_TRUE(HasLine(status.out, "activity: outgoing-call")) << status.out;
    const Ran refused = RunRequest(app, {"--send-sms", "10086", "打着电话呢"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, "设备正忙，请稍后再试\n");
    const Ran redial = RunRequest(app, {"--dial", "10010"});
    EXPECT_EQ(redial.code, 1);
    for (const auto& line : app.card().ReceivedLines()) EXPECT_NE(line, "AT+FSET=200");
    EXPECT_TRUE(NumbersIn(app.DatabasePath(), "sms_send").empty());
}

TEST(RemoteE2e, ConnectAndDisconnectThroughTheDialupPage) {
    AppRun app;
    app.WriteSettings(SettingsWithFakePppd(app));
    app.Start();
    ASSERT_TRUE(app.WaitForEvent("activity 10", kStartUp));
    // One good reading lifts the signal average over the minimum, so the
    // dial asks no low-signal question.
    ASSERT_TRUE(app.WaitForCardLine("AT+CSQ?", 10s));

    // From the dial's settling pause to the card asked after the hang-up.
    app.RestartHeartbeat();
    const Ran up = RunRequest(app, {"--connect"});
    EXPECT_EQ(up.code, 0) << up.err;
    EXPECT_EQ(up.out, "已建立连接！\n");
    EXPECT_TRUE(HasLine(RunRequest(app, {"--status"}).out, "connected: yes"));
    const Ran refused = RunRequest(app, {"--send-sms", "10086", "hi"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, "设备处于上网状态\n");
    EXPECT_EQ(RunRequest(app, {"--connect"}).code, 1);

    const Ran down = RunRequest(app, {"--disconnect"});
    EXPECT_EQ(down.code, 0) << down.err;
    EXPECT_EQ(down.out, "已断开连接！\n");
    EXPECT_TRUE(HasLine(RunRequest(app, {"--status"}).out, "connected: no"));
    // The pause before the port is taken back and the card asked for its
    // messages go on while the window answers.
    EXPECT_TRUE(app.WaitForCardLine("AT+SMSC?", 20s));
    const int worst = app.WorstLatenessMs();
    std::cout << "[ heartbeat ] connect and disconnect: worst lateness " << worst << " ms\n";
    EXPECT_GE(worst, 0);
    EXPECT_LE(worst, kHeartbeatBoundMs);
    EXPECT_TRUE(app.Boxes().empty());
}

// pppd that only SIGKILL ends: the hang-up waits for it, the window does not.
TEST(RemoteE2e, PppdThatIgnoresSigtermHoldsUpOnlyTheHangUp) {
    AppRun app;
    app.WriteSettings(SettingsWithFakePppd(app));
    QProcessEnvironment env;
    env.insert("NB_FAKE_PPPD_IGNORE_TERM", "1");
    app.Start({}, env);
    ASSERT_TRUE(app.WaitForEvent("activity 10", kStartUp));
    ASSERT_TRUE(app.WaitForCardLine("AT+CSQ?", 10s));
    const Ran up = RunRequest(app, {"--connect"});
    ASSERT_EQ(up.code, 0) << up.err;

    app.RestartHeartbeat();
    const auto asked = std::chrono::steady_clock::now();
    const Ran down = RunRequest(app, {"--disconnect"});
    EXPECT_EQ(down.code, 0) << down.err;
    EXPECT_GE(std::chrono::steady_clock::now() - asked, 4s) << "pppd went only on SIGKILL, 5 s after SIGTERM";
    EXPECT_TRUE(app.WaitForCardLine("AT+SMSC?", 20s));
    const int worst = app.WorstLatenessMs();
    std::cout << "[ heartbeat ] pppd ignores SIGTERM: worst lateness " << worst << " ms\n";
    EXPECT_GE(worst, 0);
    EXPECT_LE(worst, kHeartbeatBoundMs);
}

// A refused login: the clean-up's pauses (1000 + 2000 ms) and the port's
// return run while the window answers.
TEST(RemoteE2e, AFailedDialCleansUpWhileTheWindowAnswers) {
    AppRun app;
    app.WriteSettings(SettingsWithFakePppd(app));
    QProcessEnvironment env;
    env.insert("NB_FAKE_PPPD_PASSWORD", "another password");
    app.Start({}, env);
    ASSERT_TRUE(app.WaitForEvent("activity 10", kStartUp));
    ASSERT_TRUE(app.WaitForCardLine("AT+CSQ?", 10s));
    app.RestartHeartbeat();
    const auto asked = std::chrono::steady_clock::now();
    const Ran up = RunRequest(app, {"--connect"});
    EXPECT_EQ(up.code, 1);
    EXPECT_NE(up.err.find("用户名或口令未通过验证。"), std::string::npos) << up.err;
    EXPECT_GE(std::chrono::steady_clock::now() - asked, 3s) << "answered after the clean-up's pauses";
    EXPECT_TRUE(HasLine(RunRequest(app, {"--status"}).out, "connected: no"));
    const int worst = app.WorstLatenessMs();
    std::cout << "[ heartbeat ] failed dial: worst lateness " << worst << " ms\n";
    EXPECT_GE(worst, 0);
    EXPECT_LE(worst, kHeartbeatBoundMs);
}

// A run killed 9 during a data session far shorter than the first periodic
// row: the session is in the history already, short of a few seconds at
// most, and the next start removes the chat file the dead run left in the
// runtime folder, hangs up the pppd that outlived it and finds the card out
// of its data call.
TEST(RemoteE2e, ASessionOfAKilledRunKeepsItsRowAndTheNextStartClearsItsChatFile) {
    AppRun app;
    app.WriteSettings(SettingsWithFakePppd(app));
    QProcessEnvironment env = CountedLinkEnvironment(app);
    env.insert("NB_FAKE_PPPD_OUTLIVE", "1");
    app.Start({}, env);
    ASSERT_TRUE(app.WaitForEvent("activity 10", kStartUp));
    ASSERT_TRUE(app.WaitForCardLine("AT+CSQ?", 10s));
    const Ran up = RunRequest(app, {"--connect"});
    ASSERT_EQ(up.code, 0) << up.err;
    const std::string chat = app.environment().value("XDG_RUNTIME_DIR").toStdString() + "/lumo-nb3150/chat-" +
                             std::to_string(app.Pid()) + "-1";
    EXPECT_TRUE(QFile::exists(QString::fromStdString(chat))) << chat;
    const auto usage = [&app] { return UsageRows(app); };
    ASSERT_TRUE(PollUntil([&] { return !usage().empty(); }, 20s)) << "no row while connected";
    const int idleBefore = app.CountEvent("activity 10");
    // Past the first rewrites of the row under way.
    QThread::sleep(2 * kSecondsPerRewrite - 2);
    const CivilSeconds killedAt = LocalCivilTime(std::time(nullptr));
    app.Kill();
    const std::vector<NetTimeRow> rows = usage();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].start_time, "");
    EXPECT_NE(rows[0].data_get, "0");
    const CivilSeconds lost = killedAt - ParseRecordTime(rows[0].end_time).value_or(0);
    std::cout << "[ usage ] killed run: the row ends " << lost << " s before the kill\n";
    EXPECT_LE(lost, kSecondsPerRewrite + 1) << rows[0].end_time;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(chat))) << "nobody removed it yet";
    EXPECT_TRUE(app.card().InDataMode()) << "the dead run's pppd holds the call";

    // The next start, before it opens the port.
    app.card().ClearReceivedLines();
    struct Swallowed {
        std::mutex lock;
        std::vector<std::string> bytes;
    };
    const auto swallowed = std::make_shared<Swallowed>();
    app.card().SetTrafficLog([swallowed](std::string_view line) {
        std::lock_guard g(swallowed->lock);
        if (line.rfind("--> data ", 0) == 0) swallowed->bytes.emplace_back(line);
    });
    const auto restarted = std::chrono::steady_clock::now();
    app.Start({}, env);
    EXPECT_TRUE(PollUntil([&] { return !QFile::exists(QString::fromStdString(chat)); }, kStartUp));
    EXPECT_EQ(usage(), rows) << "what the dead run stored stays as it was";
    // It waits for its hang-up of that pppd to end the call before it opens
    // the port: the card answers the first probe and the new run comes to rest.
    EXPECT_TRUE(app.WaitForEventCount("activity 10", idleBefore + 1, kStartUp)) << app.card().InDataMode();
    const auto idle = std::chrono::steady_clock::now() - restarted;
    std::cout << "[ start-up ] after a killed data session: idle in "
              << std::chrono::duration_cast<std::chrono::milliseconds>(idle).count() << " ms\n";
    EXPECT_TRUE(app.WaitForCardLine("AT+CSQ?", 10s));
    EXPECT_FALSE(app.card().InDataMode());
    const std::vector<std::string> lines = app.card().ReceivedLines();
    const auto ruim = std::find(lines.begin(), lines.end(), "AT+RLOCK?");
    ASSERT_NE(ruim, lines.end());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), ruim), std::vector<std::string>{"AT"}) << "one probe, answered";
    app.card().SetTrafficLog({});
    std::lock_guard g(swallowed->lock);
    EXPECT_EQ(swallowed->bytes, std::vector<std::string>{}) << "nothing the new run wrote went into the data call";
    EXPECT_EQ(app.Boxes(), std::vector<std::string>{"清除上次未关闭的连接！"});
}

// In a child: become `uid`, ask for the status, report what came back.
enum ChildSaw { kRefused = 0, kAnswered = 1, kNoConnect = 2, kNoSetuid = 3 };

int AskAs(uid_t uid, const std::string& path) {
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(uid) != 0 || setuid(uid) != 0) _exit(kNoSetuid);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::copy(path.begin(), path.end(), address.sun_path);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) _exit(kNoConnect);
        // A refused peer may find the line closed before it has written.
        signal(SIGPIPE, SIG_IGN);
        const char request[] = "status\n";
        if (write(fd, request, sizeof request - 1) < 0) _exit(kRefused);
        char reply[64];
        _exit(read(fd, reply, sizeof reply) > 0 ? kAnswered : kRefused);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RemoteE2e, AnotherUserIsRefusedEvenWhereTheFolderLetsThemIn) {
    if (getuid() != 0) GTEST_SKIP() << "needs root to ask as another user";
    AppRun app;
    app.Start();
    ASSERT_TRUE(app.WaitForEvent("activity 10", kStartUp));
    const std::string path = SocketPath(app);
    // Open the way for the test only: the folder is the first guard, the
    // peer check the one under test.
    const QString runtime = QFileInfo(QString::fromStdString(path)).path();
    const std::string folders[] = {QFileInfo(runtime).path().toStdString(), runtime.toStdString()};
    for (const std::string& folder : folders) ASSERT_EQ(chmod(folder.c_str(), 0711), 0) << folder;
    ASSERT_EQ(chmod(path.c_str(), 0777), 0);

    const int nobody = AskAs(65534, path);
    const int owner = AskAs(0, path);
    // A runtime folder others may enter is no place a copy looks for the socket.
    for (const std::string& folder : folders) chmod(folder.c_str(), 0700);
    if (nobody == kNoSetuid) GTEST_SKIP() << "setuid to 65534 is not possible here";
    EXPECT_EQ(nobody, kRefused);
    EXPECT_EQ(owner, kAnswered) << "the owner is still answered";
    EXPECT_EQ(RunRequest(app, {"--status"}).code, 0);
}

} // namespace
} // namespace nb::test
