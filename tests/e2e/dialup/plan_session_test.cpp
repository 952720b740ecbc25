// The data plan through whole sessions: allowance notices and the hang-up
// at a used-up allowance, and dialling again after drops, against the
// simulated card and the stand-in pppd.
#include "dial_fixture.h"
#include "core/dialup/dialup_session.h"
#include "core/dialup/net_recorder.h"
#include "core/dialup/traffic_stats.h"
#include "core/dialup/usage_messages.h"
#include "core/platform/alert.h"
#include "core/messages.h"
#include "core/store/net_time_table.h"
#include "core/store/store_worker.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace nb {
namespace {

using namespace std::chrono_literals;

// What the page would show of the plan.
class PlanView : public DialupView {
public:
    void SetStatusText(const std::string& text) override { status.push_back(text); }
    void ShowStatusLine(bool) override {}
    void EnableButtons(bool dial, bool hangUp) override { buttons = {dial, hangUp}; }
    void ShowFigures(const TrafficTexts&) override {}
    void StartTickTimer() override { timer = true; }
    void StopTickTimer() override { timer = false; }
    void SetWaitCursor(bool) override {}
    // Says yes at once, inside the caller's own call, so a weak signal never blocks a dial here;
    // only the number of questions is checked.
    void AskLowSignal(std::function<void(bool)> answered) override {
        ++lowSignalQuestions;
        answered(true);
    }
    void RunDialPrompt() override {}
    void SetPromptText(const std::string&) override {}
    void EndDialPrompt() override {}
    void CloseMainWindow() override {}
    void ShowAllowance(const std::string& remaining) override { allowance = remaining; }
    void ShowReconnect(const std::string& text) override {
        countdown = text;
        // An empty text clears the line, so it changes the current countdown but is left out of
        // the history.
        if (!text.empty()) countdowns.push_back(text);
    }

    std::vector<std::string> status;
    std::string allowance, countdown;
    std::vector<std::string> countdowns;
    bool timer = false;
    int lowSignalQuestions = 0;
    std::pair<bool, bool> buttons{false, false};
};

// Runs one session at a time on a port, a view and a plan that outlive it. A test sets the plan,
// adds earlier usage rows, calls Session() and dials. Session() may be called again for a later
// session in the same cycle, since the usage rows stay in the temp folder.
class PlanSessionTest : public test::DialFixture {
protected:
    void SetUp() override {
        DialFixture::SetUp();
        // The base's skip does not leave this function, and without the card started the port
        // could not be opened.
        if (IsSkipped()) return;
        SetAlertHandler([this](const std::string& text, AlertIcon) { alerts.push_back(text); });
        ASSERT_EQ(port.Open(card.SlavePath()), 1);
        // A cycle that did not start within the last hour, whatever the date.
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // On the 1st the cycle starts on the 2nd, so the running one began last month; on any
        // other day it began on the 1st, at least a day ago. Rows written for about an hour ago
        // therefore fall within the current cycle.
        plan.cycleStartDay = local.tm_mday == 1 ? 2 : 1;
    }
    void TearDown() override {
        // The order matters: the port comes back first, then the session goes before the access
        // object it points to. The alert handler captures this fixture, so it is taken away before
        // the fixture is gone.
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

    // Builds a fresh session over the same port, view and usage folder. The wait comes first
    // because an earlier session may still be reopening that port. The returned reference is good
    // until the next call or TearDown.
    DialupSession& Session() {
        FinishPortReturn();
        ras = std::make_unique<CRemoteAccess>(Config());
        DialupSessionSetup s;
        s.dispatcher = &queue;
        s.owner = window.handle();
        s.view = &view;
        s.ras = ras.get();
        s.port = &port;
        s.portPath = card.SlavePath();
        s.entry = CardEntrySettings{kEntry, "card", "modem", kModemName, card.SlavePath()};
        s.storedPassword = [](auto done) { done("vnet.mobi"); };
        s.signalGoodEnough = [this] { return signalGood; };
        s.sysfsRoot = sysfs;
        // The closure owns its table and calls Put on it, hence mutable. A failed Put is answered
        // with an empty string rather than an error.
        s.recordSink = [table = CNetTimeTable(temp.path())](const NetTimeRow& r) mutable {
            Result<std::string> put = table.Put(r);
            return put ? put.value() : std::string();
        };
        // Handed over as a question rather than a copy, so a test can change the plan under a
        // session that already exists, as the sleep test does with reconnect.
        s.plan = [this] { return plan; };
        s.usageFolder = temp.path();
        s.redialFields = [] { return DialFields{"#777", "card", "vnet.mobi"}; };
        s.mayDial = [this] { return cardFree; };
        // Pauses are cut to milliseconds so that whole sessions fit in a test. The reconnect waits
        // need no such cut: they are counted in ticks, which the tests give themselves.
        s.timings.portCloseSettle = 10ms;
        s.timings.failurePause = 10ms;
        s.timings.cleanUpPause = 10ms;
        s.timings.lostPause = 10ms;
        s.timings.reopenRetry = 50ms;
        s.timings.monitorInterval = 200ms;
        s.timings.probeRetryPause = 200ms;
        session = std::make_unique<DialupSession>(s);
        return *session;
    }

    void DialAndConnect(DialupSession& s) {
        // The entry check comes before the dial because a session that has found no entry refuses
        // to dial. A failed assertion here ends only this helper, not the test that called it.
        ASSERT_TRUE(Show(s));
        s.Dial({"#777", "card", "vnet.mobi"});
        ASSERT_TRUE(PumpUntil([&] { return s.connected(); })) << "status: " << s.StatusText();
    }

    // Ticks as the page's timer would, until `done`.
    bool TickUntil(DialupSession& s, const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
        return PumpUntil(
            [&] {
                // Ticks come with each check of the condition, not once a second, so a test must
                // not read their number as elapsed time.
                if (s.connected()) s.OnTick();
                return done();
            },
            limit);
    }

    // A row of an earlier session that ended a minute ago.
    void EarlierSession(std::time_t seconds, const std::string& received) {
        // With 3598 seconds the row runs from 3658 to 60 seconds ago. It has to be written before
        // the session reads the cycle, or its usage is missed.
        const std::time_t end = std::time(nullptr) - 60;
        ASSERT_EQ(CNetTimeTable(temp.path()).Append({"", NetRecordTimeText(end - seconds), NetRecordTimeText(end), "0",
                                                     received}),
                  1);
    }

    std::vector<std::pair<WPARAM, LPARAM>> AllowanceNotices() const {
        std::vector<std::pair<WPARAM, LPARAM>> n;
        for (const auto& m : log.Of(UM_ALLOWANCE)) n.emplace_back(m.wParam, m.lParam);
        return n;
    }

    // Ticks of the countdown until a dial starts; -1 when none starts within `most`.
    int TicksUntilDial(DialupSession& s, int most = 120) {
        for (int ticks = 1; ticks <= most; ++ticks) {
            // Nothing is pumped in this loop, so only the tick itself can start the dial, and the
            // result counts ticks rather than seconds: 5 means that the fifth tick started it. The
            // check follows the tick for that reason.
            s.OnTick();
            if (s.dialling() || s.connected()) return ticks;
        }
        return -1;
    }

    // Connected, ticking at most every `every`, until the link drops and the hang-up is done.
    bool UpUntilDropped(DialupSession& s, std::chrono::milliseconds every = 100ms) {
        auto last = std::chrono::steady_clock::now();
        // Waiting for the connection first keeps the state before it, also neither connected nor
        // busy, from passing as a drop.
        if (!PumpUntil([&] { return s.connected(); })) return false;
        return PumpUntil([&] {
            // The condition is checked far more often than a tick is due, so the time since the
            // last one is measured on the steady clock, which a change of the system time does not
            // move.
            if (s.connected() && std::chrono::steady_clock::now() - last >= every) {
                s.OnTick();
                last = std::chrono::steady_clock::now();
            }
            // The countdown starts once the port is back.
            return !s.connected() && !s.busy();
        });
    }

    std::vector<NetTimeRow> Rows() {
        // The rows are written on the store's worker.
        EXPECT_TRUE(StoreWorker().WaitDone(30s));
        std::vector<NetTimeRow> rows;
        EXPECT_EQ(CNetTimeTable(temp.path()).LoadOrdered(rows), 1);
        return rows;
    }

    CModemPort port;
    PlanView view;
    // False stands for a card taken by a call or message: the countdown then holds its dial back.
    bool cardFree = true;
    bool signalGood = true;
    UsagePlan plan;
    std::unique_ptr<CRemoteAccess> ras;
    std::unique_ptr<DialupSession> session;
    std::vector<std::string> alerts;
};

constexpr WPARAM kData = static_cast<WPARAM>(AllowanceKind::Data);
constexpr WPARAM kTime = static_cast<WPARAM>(AllowanceKind::Time);

// The earlier 700000 bytes lie under 80 per cent of 1 MB, whether that is 1000000 or 1048576
// bytes, so both notices must fall within the first session. The second session starts with the
// allowance already used up and must hang up without repeating them.
TEST_F(PlanSessionTest, DataNoticesAtEightyAndAHundredPercentOnceACycleThenTheHangUpWhenChosen) {
    Behave("NB_FAKE_PPPD_RX_STEP", "20000");
    EarlierSession(150, "700000");
    plan.dataLimitMB = 1;
    DialupSession& s = Session();
    DialAndConnect(s);
    ASSERT_TRUE(TickUntil(s, [&] {
        // Notices reach the log through the queue, so those the last tick caused are delivered
        // before they are counted.
        queue.Pump();
        return AllowanceNotices().size() >= 2;
    })) << view.allowance;
    // Comparing the whole list also shows that neither notice came twice, although ticks went on
    // past 80 per cent.
    EXPECT_EQ(AllowanceNotices(), (std::vector<std::pair<WPARAM, LPARAM>>{{kData, 80}, {kData, 100}}));
    EXPECT_EQ(view.allowance, "流量已用完");
    EXPECT_TRUE(s.connected()) << "hanging up was not asked for";
    s.HangUp();
    ASSERT_TRUE(PumpUntil([&] { return !s.busy(); }));
    EXPECT_EQ(view.allowance, "") << "nothing left to show once disconnected";

    // The next session of the cycle: no notice again, and the hang-up at once.
    plan.disconnectAtLimit = true;
    // The first session's notices would otherwise be found by the check for none below.
    log.messages.clear();
    DialupSession& again = Session();
    DialAndConnect(again);
    ASSERT_TRUE(TickUntil(again, [&] { return !again.connected(); }));
    ASSERT_TRUE(PumpUntil([&] { return !again.busy(); }));
    queue.Pump();
    EXPECT_TRUE(AllowanceNotices().empty());
    // The hang-up at the limit gives the port back just as the user's own does.
    EXPECT_TRUE(port.IsOpen());
    EXPECT_TRUE(alerts.empty()) << "a chosen hang-up is no drop";
}

// One hour is 3600 seconds and the earlier session used 3598, so about two are left. That is past
// 80 per cent at the first reading, but 100 is reached only while this session runs.
TEST_F(PlanSessionTest, TimeAllowanceCountsTheCyclesEarlierSessions) {
    EarlierSession(3598, "1000");
    plan.timeLimitHours = 1;
    plan.disconnectAtLimit = true;
    DialupSession& s = Session();
    DialAndConnect(s);
    s.OnTick();
    // The cycle is read, and the notice noted, on the store's worker.
    ASSERT_TRUE(PumpUntil([&] { return !AllowanceNotices().empty(); }));
    EXPECT_EQ(AllowanceNotices(), (std::vector<std::pair<WPARAM, LPARAM>>{{kTime, 80}}));
    // Only the start of the text is compared: the last digit depends on how much of the two
    // seconds has gone by.
    EXPECT_TRUE(view.allowance.rfind("剩余时间 0:00:0", 0) == 0) << view.allowance;
    ASSERT_TRUE(TickUntil(s, [&] { return !s.connected(); }, 10s));
    // The notice is noted on the worker, so it may arrive after the link is already down.
    ASSERT_TRUE(PumpUntil([&] { return AllowanceNotices().size() >= 2; }));
    EXPECT_EQ(AllowanceNotices(), (std::vector<std::pair<WPARAM, LPARAM>>{{kTime, 80}, {kTime, 100}}));
}

// Three runs drop and the fourth stays. At 5 ms a tick, 2500 ms leave room for up to 500 ticks,
// well over the 150 a periodic row needs.
TEST_F(PlanSessionTest, DropsAreDialledAgainAfterThePlannedWaitsUntilTheLinkStaysUp) {
    // Up long enough for the 150 ticks of a periodic row, ticking every 5 ms.
    Behave("NB_FAKE_PPPD_DROP_MS", "2500");
    Behave("NB_FAKE_PPPD_DROPS", "3");
    Behave("NB_FAKE_PPPD_RUNS", temp / "runs");
    plan.reconnect = true;
    // A weak signal makes the user's dial ask its question. The count of one further down then
    // shows that the three tries did not ask again.
    signalGood = false;
    DialupSession& s = Session();
    ASSERT_TRUE(Show(s));
    s.Dial({"#777", "card", "vnet.mobi"});
    std::vector<int> waits;
    for (int drop = 0; drop < 3; ++drop) {
        // Counted before the drop, because a session this long may write a periodic row as well as
        // its closing one; only growth is certain.
        const std::size_t rows = Rows().size();
        ASSERT_TRUE(UpUntilDropped(s, 5ms)) << drop << " " << s.StatusText();
        EXPECT_GT(Rows().size(), rows) << "session " << drop << " is recorded";
        ASSERT_TRUE(s.reconnectWaiting()) << drop;
        EXPECT_TRUE(view.timer) << "the countdown runs on the page's timer";
        waits.push_back(TicksUntilDial(s));
    }
    // The wait grows with each drop in a row. The three sessions did connect, yet so short a
    // connection does not start the series over at 5.
    EXPECT_EQ(waits, (std::vector<int>{5, 10, 30}));
    EXPECT_EQ(view.countdowns.front(), "5 秒后重新拨号（第 1 次，共 10 次）");
    // The history must hold the last second of the third wait, which shows that the text counted
    // down and that the try number moved on.
    EXPECT_NE(std::find(view.countdowns.begin(), view.countdowns.end(), "1 秒后重新拨号（第 3 次，共 10 次）"),
              view.countdowns.end());
    EXPECT_TRUE(alerts.empty()) << "no box waits for the user between the tries";
    ASSERT_TRUE(PumpUntil([&] { return s.connected(); }));
    EXPECT_EQ(view.lowSignalQuestions, 1) << "asked only before the user's own dial";
    const auto stay = std::chrono::steady_clock::now() + 1500ms;
    // Serves as a sleep that keeps the queue running; its result is of no interest.
    PumpUntil([&] { return std::chrono::steady_clock::now() > stay; }, 3s);
    EXPECT_TRUE(s.connected()) << "the fourth stays up";
    const std::size_t rows = Rows().size();
    s.HangUp();
    // Nothing is pumped between the hang-up and this check, so the closing row must already be
    // with the store's worker when HangUp returns.
    EXPECT_EQ(Rows().size(), rows + 1) << "and the last one at its hang-up";
    ASSERT_TRUE(PumpUntil([&] { return !s.busy(); }));
    EXPECT_FALSE(s.reconnectWaiting()) << "the user's own hang-up is never dialled again";
    // Seventy ticks go past each of the waits seen above, so a countdown still running would have
    // dialled by now.
    EXPECT_EQ(TicksUntilDial(s, 70), -1);
    queue.Pump();
    EXPECT_EQ(log.Of(UM_NET_LOST).size(), 3u);
}

// Two ways for a series to end: a login refused during a try, and the user's stop. Each is
// followed by 70 ticks without a dial to show that no countdown survived it.
TEST_F(PlanSessionTest, ARefusedLoginStopsTheTriesAndStopEndsTheCountdown) {
    Behave("NB_FAKE_PPPD_DROP_MS", "300");
    plan.reconnect = true;
    DialupSession& s = Session();
    DialAndConnect(s);
    ASSERT_TRUE(UpUntilDropped(s));
    ASSERT_TRUE(s.reconnectWaiting());
    // The account no longer works: the try is refused, and that ends the series.
    Behave("NB_FAKE_PPPD_PASSWORD", "another password");
    // The first wait is 5 ticks. The changed password was set before them, so the pppd started by
    // the fifth tick already refuses the login.
    ASSERT_EQ(TicksUntilDial(s), 5);
    ASSERT_TRUE(PumpUntil([&] { return !s.dialling(); }));
    EXPECT_NE(s.StatusText().find("用户名或口令未通过验证。"), std::string::npos) << s.StatusText();
    EXPECT_FALSE(s.reconnectWaiting());
    EXPECT_EQ(TicksUntilDial(s, 70), -1);

    // The next drop waits while a call runs, and "停止" ends the countdown.
    ::unsetenv("NB_FAKE_PPPD_PASSWORD");
    // A dial by the user works again after the ended series, and its drop starts a new countdown.
    s.Dial({"#777", "card", "vnet.mobi"});
    ASSERT_TRUE(UpUntilDropped(s));
    cardFree = false;
    // Twenty ticks are well past the first wait of 5, so it is the busy card that holds the dial
    // back.
    EXPECT_EQ(TicksUntilDial(s, 20), -1);
    EXPECT_EQ(view.countdown, "通话或短信结束后重新拨号");
    s.StopReconnect();
    EXPECT_FALSE(s.reconnectWaiting());
    EXPECT_EQ(view.countdown, "");
    EXPECT_FALSE(view.timer);
    cardFree = true;
    // The card is free again, so only the stop can be what keeps the dial from starting.
    EXPECT_EQ(TicksUntilDial(s, 70), -1);
}

// With reconnect left off, a drop shows the alert and starts no countdown; in the tests with it
// on, the alert stays away.
TEST_F(PlanSessionTest, WithoutTheSettingADropIsOnlyTold) {
    Behave("NB_FAKE_PPPD_DROP_MS", "300");
    DialupSession& s = Session();
    DialAndConnect(s);
    ASSERT_TRUE(UpUntilDropped(s));
    EXPECT_EQ(alerts, std::vector<std::string>{"检查到RAS网络已断！程序将恢复到正常状态..."});
    EXPECT_FALSE(s.reconnectWaiting());
    EXPECT_EQ(TicksUntilDial(s, 70), -1);
}

// UM_SLEEP carries 1 on going to sleep and 0 on the resume. The sleep must close the link and the
// record and leave the port shut; the resume reopens the port, speaks to the card and only then
// starts the countdown.
TEST_F(PlanSessionTest, SleepClosesTheRecordWithTheLastCountersAndTheResumeChecksTheCardAndDialsAgain) {
    plan.reconnect = true;
    DialupSession& s = Session();
    DialAndConnect(s);
    CTrafficStats counters(sysfs);
    counters.SetInterface("ppp0");
    ASSERT_TRUE(PumpUntil([&] {
        const auto read = counters.Read();
        return read && read->bytesReceived != 0;
    }));
    // The session takes its counters on a tick, so this one gives the closing row a figure other
    // than zero.
    s.OnTick();

    s.HandleMessage(UM_SLEEP, 1, 0);
    ASSERT_TRUE(PumpUntil([&] { return !s.connected(); }));
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u) << "the usage row is closed before the sleep";
    EXPECT_NE(rows[0].data_get, "0");
    EXPECT_FALSE(port.IsOpen()) << "the card is not touched until the resume";
    EXPECT_FALSE(s.reconnectWaiting());
    EXPECT_TRUE(alerts.empty());

    // Lines from before the sleep are dropped, so the AT found below can only come from the
    // resume.
    card.ClearReceivedLines();
    s.HandleMessage(UM_SLEEP, 0, 0);
    EXPECT_TRUE(s.busy()) << "the port comes back off the window thread";
    ASSERT_TRUE(PumpUntil([&] { return !s.busy(); }));
    EXPECT_TRUE(port.IsOpen());
    EXPECT_TRUE(card.WaitForLine("AT", 1s)) << "the card is looked at again";
    ASSERT_TRUE(s.reconnectWaiting());
    EXPECT_EQ(TicksUntilDial(s), 5);
    ASSERT_TRUE(PumpUntil([&] { return s.connected(); }));

    // Without dialling again chosen the resume only looks at the card.
    plan.reconnect = false;
    s.HandleMessage(UM_SLEEP, 1, 0);
    // The resume follows at once, with no pumping in between, so the session gets it before
    // anything the sleep left on the queue has run.
    s.HandleMessage(UM_SLEEP, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !s.busy(); }));
    EXPECT_TRUE(port.IsOpen());
    EXPECT_FALSE(s.reconnectWaiting());
}

} // namespace
} // namespace nb
