// The data plan through whole sessions: allowance notices and the hang-up
// at a used-up allowance, and dialling again after drops, against the
// simulated card and the stand-in pppd.
#include "dial_fixture.h"
#include "dialup/dialup_session.h"
#include "dialup/net_recorder.h"
#include "dialup/usage_messages.h"
#include "platform/alert.h"
#include "shell/messages.h"
#include "storage/net_time_table.h"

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
    bool ConfirmLowSignal() override {
        ++lowSignalQuestions;
        return true;
    }
    void RunDialPrompt() override {}
    void SetPromptText(const std::string&) override {}
    void EndDialPrompt() override {}
    void CloseMainWindow() override {}
    void ShowAllowance(const std::string& remaining) override { allowance = remaining; }

    std::vector<std::string> status;
    std::string allowance;
    bool timer = false;
    int lowSignalQuestions = 0;
    std::pair<bool, bool> buttons{false, false};
};

class PlanSessionTest : public test::DialFixture {
protected:
    void SetUp() override {
        DialFixture::SetUp();
        if (IsSkipped()) return;
        SetAlertHandler([this](const std::string& text, AlertIcon) { alerts.push_back(text); });
        ASSERT_EQ(port.Open(card.SlavePath()), 1);
        // A cycle that did not start within the last hour, whatever the date.
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        plan.cycleStartDay = local.tm_mday == 1 ? 2 : 1;
    }
    void TearDown() override {
        session.reset();
        ras.reset();
        SetAlertHandler(nullptr);
        DialFixture::TearDown();
    }

    DialupSession& Session() {
        ras = std::make_unique<CRemoteAccess>(Config());
        DialupSessionSetup s;
        s.dispatcher = &queue;
        s.owner = window.handle();
        s.view = &view;
        s.ras = ras.get();
        s.port = &port;
        s.portPath = card.SlavePath();
        s.entry = CardEntrySettings{kEntry, "card", "modem", kModemName, card.SlavePath(),
                                    [] { return std::string("vnet.mobi"); }};
        s.signalGoodEnough = [] { return true; };
        s.sysfsRoot = sysfs;
        s.recordSink = [table = CNetTimeTable(temp.path())](const NetTimeRow& r) mutable {
            return table.Append(r) == 1;
        };
        s.plan = [this] { return plan; };
        s.usageFolder = temp.path();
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
        ASSERT_TRUE(s.OnShow());
        s.Dial({"#777", "card", "vnet.mobi"});
        ASSERT_TRUE(PumpUntil([&] { return s.connected(); })) << "status: " << s.StatusText();
    }

    // Ticks as the page's timer would, until `done`.
    bool TickUntil(DialupSession& s, const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
        return PumpUntil(
            [&] {
                if (s.connected()) s.OnTick();
                return done();
            },
            limit);
    }

    // A row of an earlier session that ended a minute ago.
    void EarlierSession(std::time_t seconds, const std::string& received) {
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

    CModemPort port;
    PlanView view;
    UsagePlan plan;
    std::unique_ptr<CRemoteAccess> ras;
    std::unique_ptr<DialupSession> session;
    std::vector<std::string> alerts;
};

constexpr WPARAM kData = static_cast<WPARAM>(AllowanceKind::Data);
constexpr WPARAM kTime = static_cast<WPARAM>(AllowanceKind::Time);

TEST_F(PlanSessionTest, DataNoticesAtEightyAndAHundredPercentOnceACycleThenTheHangUpWhenChosen) {
    Behave("NB_FAKE_PPPD_RX_STEP", "20000");
    EarlierSession(150, "700000");
    plan.dataLimitMB = 1;
    DialupSession& s = Session();
    DialAndConnect(s);
    ASSERT_TRUE(TickUntil(s, [&] {
        queue.Pump();
        return AllowanceNotices().size() >= 2;
    })) << view.allowance;
    EXPECT_EQ(AllowanceNotices(), (std::vector<std::pair<WPARAM, LPARAM>>{{kData, 80}, {kData, 100}}));
    EXPECT_EQ(view.allowance, "流量已用完");
    EXPECT_TRUE(s.connected()) << "hanging up was not asked for";
    s.HangUp();
    EXPECT_EQ(view.allowance, "") << "nothing left to show once disconnected";

    // The next session of the cycle: no notice again, and the hang-up at once.
    plan.disconnectAtLimit = true;
    log.messages.clear();
    DialupSession& again = Session();
    DialAndConnect(again);
    ASSERT_TRUE(TickUntil(again, [&] { return !again.connected(); }));
    queue.Pump();
    EXPECT_TRUE(AllowanceNotices().empty());
    EXPECT_TRUE(port.IsOpen());
    EXPECT_TRUE(alerts.empty()) << "a chosen hang-up is no drop";
}

TEST_F(PlanSessionTest, TimeAllowanceCountsTheCyclesEarlierSessions) {
    EarlierSession(3598, "1000");
    plan.timeLimitHours = 1;
    plan.disconnectAtLimit = true;
    DialupSession& s = Session();
    DialAndConnect(s);
    s.OnTick();
    queue.Pump();
    EXPECT_EQ(AllowanceNotices(), (std::vector<std::pair<WPARAM, LPARAM>>{{kTime, 80}}));
    EXPECT_TRUE(view.allowance.rfind("剩余时间 0:00:0", 0) == 0) << view.allowance;
    ASSERT_TRUE(TickUntil(s, [&] { return !s.connected(); }, 10s));
    queue.Pump();
    EXPECT_EQ(AllowanceNotices(), (std::vector<std::pair<WPARAM, LPARAM>>{{kTime, 80}, {kTime, 100}}));
}

} // namespace
} // namespace nb
