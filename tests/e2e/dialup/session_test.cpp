/*
 * Plays the dial-up page and the main window around a DialupSession and checks what each of them
 * is told. Show lets the session find its entry, Dial hands the port to pppd, and a hang-up or
 * loss ends the link; except after a quiet hang-up the port is then opened again. The work goes on
 * through the queue, so tests pump until dialling(), connected() or busy() changes before they
 * look at the view, the window's log or the usage rows. Port, view and folders belong to the
 * fixture and are shared by the sessions of a test.
 */
#include "dial_fixture.h"
#include "core/dialup/dialup_session.h"
#include "core/dialup/net_record_list.h"
#include "core/store/net_time_table.h"
#include "core/store/store_worker.h"
#include "core/platform/alert.h"
#include "core/messages.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/wait.h>

namespace nb {
namespace {

using namespace std::chrono_literals;

// Records what the page would show.
class RecordingView : public DialupView {
public:
    void SetStatusText(const std::string& text) override { status.push_back(text); }
    void ShowStatusLine(bool shown) override { statusShown = shown; }
    void EnableButtons(bool dial, bool hangUp) override { buttons = {dial, hangUp}; }
    void ShowFigures(const TrafficTexts& texts) override { figures = texts; }
    void StartTickTimer() override { timer = true; }
    void StopTickTimer() override { timer = false; }
    void SetWaitCursor(bool busy) override { waitCursor = busy; }
    // Answers within the call itself. A test sets continueOnLowSignal to false to play a user who
    // gives up the dial.
    void AskLowSignal(std::function<void(bool)> answered) override {
        ++lowSignalQuestions;
        answered(continueOnLowSignal);
    }
    void RunDialPrompt() override { ++promptRuns; }
    void SetPromptText(const std::string& text) override { prompt.push_back(text); }
    void EndDialPrompt() override { ++promptEnds; }
    void CloseMainWindow() override { ++closes; }

    std::vector<std::string> status, prompt;
    // The status line starts out shown, so finding it hidden means that the session hid it.
    bool statusShown = true, timer = false, waitCursor = false, continueOnLowSignal = true;
    std::pair<bool, bool> buttons{false, false};
    TrafficTexts figures;
    int lowSignalQuestions = 0, promptRuns = 0, promptEnds = 0, closes = 0;
};

class SessionTest : public test::DialFixture {
protected:
    void SetUp() override {
        DialFixture::SetUp();
        // After the base's skip there is no running card to open the port on.
        if (IsSkipped()) return;
        SetAlertHandler([this](const std::string& text, AlertIcon) { alerts.push_back(text); });
        ASSERT_EQ(port.Open(card.SlavePath()), 1);
    }
    void TearDown() override {
        // A worker may still be reopening the port, so that ends first. The session holds a plain
        // pointer to ras and therefore goes before it.
        FinishPortReturn();
        session.reset();
        ras.reset();
        SetAlertHandler(nullptr);
        DialFixture::TearDown();
    }

    // The port is the test's: no worker may still reopen it once it goes.
    void FinishPortReturn() {
        if (session) EXPECT_TRUE(PumpUntil([this] { return !session->busy(); }));
    }

    // Takes the configuration so that a test can point it at a missing pppd or a system peer.
    // Calling it again replaces the session, after waiting for the old one to bring the port back.
    DialupSession& Session(RemoteAccessConfig config) {
        FinishPortReturn();
        ras = std::make_unique<CRemoteAccess>(config);
        DialupSessionSetup s;
        s.dispatcher = &queue;
        s.owner = window.handle();
        s.view = &view;
        s.ras = ras.get();
        s.port = &port;
        s.portPath = card.SlavePath();
        s.entry = CardEntrySettings{kEntry, "card", "modem", kModemName, card.SlavePath()};
        // The password is answered at once on the same call, so no prompt or delay enters these
        // tests.
        s.storedPassword = [](auto done) { done("vnet.mobi"); };
        s.signalGoodEnough = [this] { return signalGood; };
        s.sysfsRoot = sysfs;
        // Writes to the same folder that Rows() reads, so a test sees exactly what the session
        // recorded.
        s.recordSink = [table = CNetTimeTable(temp.path())](const NetTimeRow& r) mutable {
            Result<std::string> put = table.Put(r);
            return put ? put.value() : std::string();
        };
        s.timings.portCloseSettle = 10ms;
        s.timings.failurePause = 10ms;
        s.timings.cleanUpPause = 10ms;
        s.timings.lostPause = 10ms;
        s.timings.reopenRetry = 50ms;
        // How soon a lost link is noticed depends on this interval, so it is kept far below the 5
        // s that the drop test allows.
        s.timings.monitorInterval = 300ms;
        s.timings.probeRetryPause = 200ms;
        session = std::make_unique<DialupSession>(s);
        return *session;
    }
    DialupSession& Session() { return Session(Config()); }

    void DialAndConnect(DialupSession& s) {
        // A session that has not yet found its entry turns the dial down, so the entry check has
        // to be answered first.
        ASSERT_TRUE(Show(s));
        s.Dial({"#777", "card", "vnet.mobi"});
        ASSERT_TRUE(PumpUntil([&] { return s.connected(); })) << "status: " << s.StatusText();
    }

    // UM_ACTIVITY reports as (begins 10 / ends 11).
    std::vector<LPARAM> Activity() const {
        std::vector<LPARAM> a;
        for (const auto& m : log.Of(UM_ACTIVITY)) {
            // Checked on every report, so a test comparing only the begins and ends still notices
            // one from a wrong source.
            EXPECT_EQ(m.wParam, 6u);
            a.push_back(m.lParam);
        }
        return a;
    }

    // Judged by the runtime folder: connection records and chat scripts live there while a
    // connection is up, so an empty or missing folder means that both were cleaned away.
    bool NothingRunning() const {
        std::error_code ec;
        return !std::filesystem::exists(temp / "run", ec) || std::filesystem::is_empty(temp / "run", ec);
    }

    CModemPort port;
    RecordingView view;
    std::unique_ptr<CRemoteAccess> ras;
    std::unique_ptr<DialupSession> session;
    // What landed in net_time_record.
    std::vector<NetTimeRow> Rows() {
        // The rows are written on the store's worker.
        EXPECT_TRUE(StoreWorker().WaitDone(30s));
        std::vector<NetTimeRow> rows;
        EXPECT_EQ(CNetTimeTable(temp.path()).LoadOrdered(rows), 1);
        return rows;
    }
    std::vector<std::string> alerts;
    bool signalGood = true;
};

// One whole session in order: dial, progress, ticks, usage rows, hang-up, and the message count
// that follows it.
TEST_F(SessionTest, ConnectsTicksRecordsHangsUpAndAsksForMessages) {
    // Two stored messages are what the count at the end of the test must report.
    ASSERT_TRUE(card.Store({"13800138000", "你好", "", '4', {}}));
    ASSERT_TRUE(card.Store({"13800138001", "再见", "", '4', {}}));
    DialupSession& s = Session();
    ASSERT_TRUE(Show(s));
    EXPECT_EQ(s.EntryName(), kEntry);
    s.Dial({"#777", "card", "vnet.mobi"});
    // True straight after the call, before anything is pumped, so a second click is already held
    // off.
    EXPECT_TRUE(s.dialling());
    ASSERT_TRUE(PumpUntil([&] { return !port.IsOpen(); })) << "the port is handed to pppd";
    ASSERT_TRUE(PumpUntil([&] { return view.promptRuns == 1; }));
    EXPECT_FALSE(view.statusShown);
    ASSERT_TRUE(PumpUntil([&] { return s.connected(); })) << s.StatusText();

    const std::vector<std::string> progress = {"已打开端口！", "已连接设备！", "正在验证用户和口令...", "通过验证！",
                                               "已建立连接！"};
    EXPECT_EQ(view.prompt, progress);
    // The status line must hold the same five texts one after another, though others may come
    // before and after them; the prompt gets exactly the five.
    EXPECT_TRUE(std::search(view.status.begin(), view.status.end(), progress.begin(), progress.end()) !=
                view.status.end());
    EXPECT_EQ(view.promptEnds, 1);
    EXPECT_TRUE(view.statusShown);
    EXPECT_TRUE(view.timer);
    EXPECT_EQ(view.buttons, std::make_pair(false, true));
    EXPECT_FALSE(s.dialling());
    queue.Pump();
    // One begin and one end: the card is held during the dial and let go once connected.
    EXPECT_EQ(Activity(), (std::vector<LPARAM>{10, 11}));
    EXPECT_EQ(log.Of(UM_NET_STATE).size(), 1u);

    // The stand-in counts bytes every 100 ms.
    CTrafficStats counters(sysfs);
    counters.SetInterface("ppp0");
    // Ticks given before the first bytes are counted would leave the received figure at zero.
    ASSERT_TRUE(PumpUntil([&] { return counters.Read() && counters.Read()->bytesReceived != 0; }));
    for (int i = 0; i < kTicksPerRecord; ++i) s.OnTick();
    EXPECT_EQ(Rows().size(), 1u) << "a row every 150 ticks";
    EXPECT_NE(view.figures.received, "0 KB");
    queue.Pump();
    const auto speed = log.Of(UM_SPEED);
    // Each tick posts one speed message, so their number equals the number of ticks.
    ASSERT_EQ(speed.size(), static_cast<std::size_t>(kTicksPerRecord));
    // The pointer form of any_cast gives null for another type instead of throwing.
    EXPECT_NE(std::any_cast<SpeedInfo>(&speed.back().event), nullptr);

    s.HangUp();
    ASSERT_TRUE(PumpUntil([&] { return !s.busy(); }));
    EXPECT_FALSE(s.connected());
    EXPECT_TRUE(port.IsOpen()) << "the port is back after the hang-up";
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u) << "and a last row at hang-up";
    // The closing row takes up where the periodic one ended. That shared time is what lets the two
    // be joined into one line for the session.
    EXPECT_EQ(rows[1].start_time, rows[0].end_time);
    EXPECT_EQ(JoinNetRecords(rows).size(), 1u);
    // The message count after the session may already have begun and told its own text.
    EXPECT_NE(std::find(view.status.begin(), view.status.end(), "已断开连接！"), view.status.end());
    EXPECT_EQ(view.buttons, std::make_pair(true, false));
    EXPECT_FALSE(view.timer);
    // The work after the hang-up holds the card once more, and its end may come after the port is
    // already back.
    ASSERT_TRUE(PumpUntil([&] { return Activity().size() >= 4; }));
    EXPECT_EQ(Activity(), (std::vector<LPARAM>{10, 11, 10, 11}));
    EXPECT_EQ(log.Of(UM_NET_STATE).size(), 2u);
    const auto count = log.Of(UM_SMS_COUNT);
    ASSERT_EQ(count.size(), 1u);
    EXPECT_EQ(count[0].wParam, 2u);
    EXPECT_TRUE(card.WaitForLine("AT+SMSC?", 1s));
    EXPECT_TRUE(NothingRunning());
}

// A refused login must leave the session as it was before the dial: port open, cursor normal, card
// released, nothing in the runtime folder, and the phone book entry still there.
TEST_F(SessionTest, RefusedLoginShowsItsTextCleansUpAndReopensThePort) {
    Behave("NB_FAKE_PPPD_PASSWORD", "another password");
    DialupSession& s = Session();
    ASSERT_TRUE(Show(s));
    s.Dial({"#777", "card", "vnet.mobi"});
    ASSERT_TRUE(PumpUntil([&] { return !s.dialling(); })) << s.StatusText();
    const std::vector<std::string> tail = {"用户名或口令未通过验证。", "正在清理错误的连接！", "未连接！"};
    // Fewer than three texts would make end() - 3 point before the start of the list.
    ASSERT_GE(view.prompt.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(view.prompt.end() - 3, view.prompt.end()), tail);
    // The prompt ends with the bare text, while the status line adds the reason to it so that it
    // stays readable after the prompt has closed.
    EXPECT_EQ(s.StatusText(), "未连接！用户名或口令未通过验证。");
    EXPECT_EQ(view.promptEnds, 1);
    EXPECT_FALSE(s.connected());
    EXPECT_TRUE(port.IsOpen());
    EXPECT_FALSE(view.waitCursor);
    queue.Pump();
    EXPECT_EQ(Activity(), (std::vector<LPARAM>{10, 11}));
    EXPECT_TRUE(NothingRunning());
    EXPECT_TRUE(std::filesystem::exists(ras->PhoneBook().EntryPath(kEntry))) << "the clean-up keeps the entry";
}

TEST_F(SessionTest, DroppedConnectionIsNoticedAndHungUp) {
    Behave("NB_FAKE_PPPD_DROP_MS", "1000");
    DialupSession& s = Session();
    DialAndConnect(s);
    const auto connectedAt = std::chrono::steady_clock::now();
    ASSERT_TRUE(PumpUntil([&] { return !alerts.empty(); }));
    // The time is taken once the test sees the connection, so the 1000 ms until the drop are added
    // to the 5 s allowed for noticing it.
    EXPECT_LT(std::chrono::steady_clock::now() - connectedAt, 1000ms + 5s) << "noticed within 5 s of the drop";
    EXPECT_EQ(alerts[0], "检查到RAS网络已断！程序将恢复到正常状态...");
    // The alert comes before the hang-up is finished, so the end has to be waited for separately.
    ASSERT_TRUE(PumpUntil([&] { return !s.connected() && !s.busy(); }));
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(s.StatusText(), "已断开连接！");
    EXPECT_TRUE(NothingRunning());
}

// Two early failures with different openings: a pppd that cannot be started makes the dial itself
// fail, while one that starts and exits at once counts as a connection not made. Both must end
// with the port open again.
TEST_F(SessionTest, PppdMissingOrDyingAtOnceGivesAClearTextAndIdle) {
    RemoteAccessConfig config = Config();
    config.pppdPath = temp / "no-pppd";
    DialupSession& s = Session(config);
    ASSERT_TRUE(Show(s));
    s.Dial({"#777", "card", "vnet.mobi"});
    ASSERT_TRUE(PumpUntil([&] { return !s.dialling(); }));
    EXPECT_EQ(s.StatusText(), "拨号失败！请重拨...找不到拨号程序 pppd，请安装 ppp 软件包或检查 pppd 的路径设置。");
    EXPECT_FALSE(s.dialling());
    EXPECT_TRUE(port.IsOpen());
    // The prompt belongs to a dial under way, and this one never started.
    EXPECT_EQ(view.promptRuns, 0);
    queue.Pump();
    EXPECT_EQ(Activity(), (std::vector<LPARAM>{10, 11}));

    Behave("NB_FAKE_PPPD_EXIT", "4");
    Behave("NB_FAKE_PPPD_EXIT_AT", "start");
    DialupSession& again = Session();
    ASSERT_TRUE(Show(again));
    again.Dial({"#777", "card", "vnet.mobi"});
    ASSERT_TRUE(PumpUntil([&] { return !again.dialling(); }));
    // Exit status 4 is pppd's for a kernel without PPP support, and the text says so instead of
    // giving a number.
    EXPECT_EQ(again.StatusText(), "未连接！系统内核不支持 PPP，无法建立拨号连接。");
    EXPECT_TRUE(port.IsOpen());
    EXPECT_TRUE(NothingRunning());
}

// Through the system's peer, a number other than the installed one needs an
// administrator; refused, the page says what the administrator runs.
TEST_F(SessionTest, ARefusedHelperLeavesTheAdministratorsCommandOnThePage) {
    const std::string helper = temp / "dial-setup";
    { std::ofstream(helper) << "#!/bin/sh\nexit 126\n"; }
    // Writing the file gives it no execute permission, which the session needs to run it as the
    // helper.
    std::filesystem::permissions(helper, std::filesystem::perms::owner_all);
    RemoteAccessConfig config = Config();
    // The helper's exit status 126 plays the refused authorisation. The two folders do not exist,
    // so no installed setting can match the number.
    config.systemPeer = SystemPeerConfig{temp / "no-peers", temp / "no-chats", "", helper};
    DialupSession& s = Session(config);
    ASSERT_TRUE(Show(s));
    s.Dial({"#778", "card", "vnet.mobi"});
    ASSERT_TRUE(PumpUntil([&] { return !s.dialling(); })) << s.StatusText();
    // The arguments are quoted because a bare #778 would begin a comment in the shell and the
    // number would be lost.
    EXPECT_EQ(s.StatusText(), "未连接！拨号号码或端口与系统的拨号设置不同，修改系统的拨号设置需要管理员授权，但没有得到授权。"
                              "\n请管理员运行：sudo " + helper + " '#778' '" + card.SlavePath() + "'");
    EXPECT_TRUE(port.IsOpen());
    EXPECT_TRUE(NothingRunning());
}

// pppd that ends on its own takes its interface along: the figures stay at
// the last reading, and the usage record is closed with it, for a session
// shorter than one periodic row and for one longer.
TEST_F(SessionTest, DroppedSessionIsRecordedWithTheLastCountersRead) {
    Behave("NB_FAKE_PPPD_DROP_MS", "2500");
    // A periodic row comes every 150 ticks, so 8 ticks leave only the closing row and 160 leave a
    // periodic one and the closing one.
    for (const int ticks : {8, 160}) {
        SCOPED_TRACE(ticks);
        // Rows of the first pass would otherwise be counted in the second.
        CNetTimeTable(temp.path()).DeleteAll();
        DialupSession& s = Session();
        DialAndConnect(s);
        CTrafficStats counters(sysfs);
        counters.SetInterface("ppp0");
        ASSERT_TRUE(PumpUntil([&] { return counters.Read() && counters.Read()->bytesReceived != 0; }));
        // The stand-in counts every 100 ms: a tick between two equal
        // readings read exactly those.
        std::optional<TrafficSample> known;
        // Goes on past the wanted number of ticks until the last one fell between two equal
        // readings. If, say, the counter moved from 3000 to 4000 around a tick, it cannot be told
        // which the session read, and another tick is needed.
        for (int i = 0; i < ticks || !known; ++i) {
            const auto before = counters.Read();
            s.OnTick();
            const auto after = counters.Read();
            ASSERT_TRUE(before && after) << "the link dropped too early, after " << i << " ticks";
            // Cleared on each round, so the value kept belongs to the last tick and not to an
            // earlier one.
            known.reset();
            if (before->bytesSent == after->bytesSent && before->bytesReceived == after->bytesReceived) known = after;
        }
        const TrafficTexts shown = view.figures;
        // The counters can no longer be read once the interface is gone, which marks the drop
        // itself, before the session has noticed it.
        ASSERT_TRUE(PumpUntil([&] { return !counters.Read(); })) << "the link never dropped";
        s.OnTick();  // the timer still runs until the loss is noticed
        // A tick without counters must keep the last figures and not fall back to zero.
        EXPECT_EQ(view.figures.received, shown.received);
        ASSERT_TRUE(PumpUntil([&] { return !s.connected(); }));

        const auto rows = Rows();
        ASSERT_EQ(rows.size(), ticks < kTicksPerRecord ? 1u : 2u);
        const auto lines = JoinNetRecords(rows);
        ASSERT_EQ(lines.size(), 1u);
        // However many rows were written, their sum must equal the last reading the session is
        // known to have made.
        EXPECT_EQ(lines[0].sent, static_cast<std::int32_t>(known->bytesSent));
        EXPECT_EQ(lines[0].received, static_cast<std::int32_t>(known->bytesReceived));
        ASSERT_TRUE(PumpUntil([&] { return !s.returningPort(); }));
        EXPECT_TRUE(port.IsOpen());
        session.reset();
    }
}

// Dials that are turned down before anything is touched: no entry found, a weak signal the user
// does not accept, and a second click during a dial.
TEST_F(SessionTest, DialsThatMustNotStartTouchNothing) {
    DialupSession& s = Session();
    // No entry found yet: the entry-name field is empty.
    s.Dial({"#777", "card", "vnet.mobi"});
    ASSERT_TRUE(PumpUntil([&] { return !s.dialling(); }));
    EXPECT_EQ(alerts, std::vector<std::string>{"请选择正确的拨号连接"});
    EXPECT_TRUE(port.IsOpen());

    ASSERT_TRUE(Show(s));
    signalGood = false;
    view.continueOnLowSignal = false;
    // The time of the entry file shows whether a dial rewrote it; it must be the same after the
    // user has declined.
    const auto entryTime = std::filesystem::last_write_time(ras->PhoneBook().EntryPath(kEntry));
    s.Dial({"#777", "card", "vnet.mobi"});
    // Checked without pumping, so the question is put within the Dial call itself.
    EXPECT_EQ(view.lowSignalQuestions, 1);
    ASSERT_TRUE(PumpUntil([&] { return !s.dialling(); }));
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(std::filesystem::last_write_time(ras->PhoneBook().EntryPath(kEntry)), entryTime);
    queue.Pump();
    // Each click holds the card until its dial is given up.
    EXPECT_EQ(Activity(), (std::vector<LPARAM>{10, 11, 10, 11}));

    view.continueOnLowSignal = true;
    s.Dial({"#777", "card", "vnet.mobi"});
    // The second call comes while the first dial is still under way and must not start another
    // prompt.
    s.Dial({"#777", "card", "vnet.mobi"});
    ASSERT_TRUE(PumpUntil([&] { return view.promptRuns > 0; }));
    EXPECT_EQ(view.promptRuns, 1) << "a second dial while dialling does nothing";
    s.QuietHangUp();
    EXPECT_TRUE(s.dialling()) << "a quiet hang-up during a dial does nothing";
    ASSERT_TRUE(PumpUntil([&] { return s.connected(); }));
}

TEST_F(SessionTest, QuietHangUpEndsTheConnectionWithoutReopeningThePort) {
    DialupSession& s = Session();
    DialAndConnect(s);
    queue.Pump();
    // The queue is emptied before counting, so messages of the dial cannot pass for reports of the
    // hang-up.
    const std::size_t before = log.messages.size();
    s.HandleMessage(UM_QUIET_HANGUP, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !s.connected(); }));
    // Unlike the user's hang-up, the quiet one leaves the port closed.
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(s.StatusText(), "已断开连接！");
    EXPECT_TRUE(NothingRunning());
    queue.Pump();
    EXPECT_EQ(log.messages.size(), before) << "nothing is reported";
}

// The port is changed to a path that does not exist while the link is up, so the reopening after
// the disconnect is what fails. The window is told once, and no message count follows, as there is
// no port to ask through.
TEST_F(SessionTest, PortThatDoesNotComeBackIsAPortFailure) {
    DialupSession& s = Session();
    DialAndConnect(s);
    s.SetPort(temp / "gone-tty", kModemName);
    s.HandleMessage(UM_DISCONNECT, 0, 0);
    // The retries have to come to an end: a session that kept on trying would stay busy and fail
    // this wait.
    ASSERT_TRUE(PumpUntil([&] { return !s.busy(); }));
    queue.Pump();
    EXPECT_EQ(log.Of(UM_PORT_FAILED).size(), 1u);
    EXPECT_TRUE(log.Of(UM_SMS_COUNT).empty());
}

TEST_F(SessionTest, LeftoverCardConnectionIsClearedAtStartUp) {
    RemoteAccessConfig config = Config();
    const pid_t pid = StartLeftoverPppd(config);
    // Clearing up needs only the access object and no session, so it works from the records an
    // earlier run left in the runtime folder.
    CRemoteAccess startUp(config);
    // Returns how many connections were cleared; the alert below is shown for that one.
    EXPECT_EQ(ClearLeftoverConnections(startUp), 1);
    EXPECT_EQ(alerts, std::vector<std::string>{"清除上次未关闭的连接！"});
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(test::EndedBySigterm(status)) << status;
}

} // namespace
} // namespace nb
