#pragma once
// One data connection over the card, from the dial to the hand-back of the
// serial port: the dial and its progress texts, the connected state and its
// tick, a dropped connection, the hang-ups, reopening the port and asking
// the card what arrived meanwhile. It receives its messages as a window of
// the window thread and reports to the main window by messages; the page
// shows what it is told through DialupView.
#include "core/dialup/card_entry.h"
#include "core/dialup/connection_monitor.h"
#include "core/dialup/dialup_timings.h"
#include "core/dialup/dialup_view.h"
#include "core/dialup/net_recorder.h"
#include "core/dialup/session_usage_store.h"
#include "core/dialup/remote_access.h"
#include "core/dialup/traffic_stats.h"
#include "core/dialup/traffic_tick.h"
#include "core/dialup/usage_allowance.h"
#include "core/card/modem_port.h"
#include "core/platform/later_steps.h"
#include "core/platform/task_thread.h"
#include "core/platform/window_message.h"
#include "core/platform/worker.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nb {

// What the user typed on the page.
struct DialFields {
    std::string number;    // at most 14 characters are dialled
    std::string userName;
    std::string password;
};

struct DialupSessionSetup {
    Dispatcher* dispatcher = nullptr;  // the window thread
    HWND owner = kNoWindow;            // the main window
    DialupView* view = nullptr;
    CRemoteAccess* ras = nullptr;  // outlives the session
    CModemPort* port = nullptr;
    std::string portPath;              // the card's port, as found at start-up
    CardEntrySettings entry;
    // The stored account password: it answers at once or later on the
    // window thread, empty when none is stored. Empty: none.
    std::function<void(std::function<void(std::string)>)> storedPassword;
    // The low-signal test; dialling asks first when it says false.
    std::function<bool()> signalGoodEnough;
    std::string sysfsRoot = "/sys";
    // Where usage rows go, on the store's worker; empty: table
    // net_time_record of db1.mdb in usageFolder.
    CNetRecorder::RowSink recordSink;
    // The data plan, asked at each tick; empty: no allowances.
    std::function<UsagePlan()> plan;
    // Holds the db1.mdb of the usage rows and of the cycle's usage so far.
    std::string usageFolder = ".";
    // Dialling again after a drop: what to dial with (empty: never), and
    // whether the card is free for it (empty: always).
    std::function<DialFields()> redialFields;
    std::function<bool()> mayDial;
    DialupTimings timings;
};

class DialupSession : public MessageTarget {
public:
    // Shows the idle state at once: "拨号" enabled, "断开" disabled, zero figures.
    explicit DialupSession(DialupSessionSetup setup);
    // Starts hanging up a connection or a dial still in progress.
    ~DialupSession() override;

    HWND handle() const { return window_.handle(); }
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT HandleEvent(UINT msg, const std::any& event) override;

    // Before the page is shown: `shown(false)` when it must not be. The
    // first time the card entry is written and looked for off the window
    // thread, and `shown` comes once that is done.
    void OnShow(std::function<void(bool)> shown);
    // The user's dial: it also ends a countdown to dialling again.
    void Dial(const DialFields& fields);
    // The desktop sleeps: the usage row is closed and the connection ended,
    // the port left closed. After the resume the card is looked at again
    // and, when dialling again is chosen, a session that ran is dialled again.
    void BeforeSleep();
    void AfterResume();
    // "停止" under the countdown.
    void StopReconnect();
    bool reconnectWaiting() const { return reconnect_.waiting(); }
    void HangUp();
    void QuietHangUp();
    // Timer 5.
    void OnTick();

    bool connected() const { return connected_; }
    bool dialling() const { return dialling_; }
    // The port is on its way back after a hang-up.
    bool returningPort() const { return portReturn_.Running(); }
    // A dial, a hang-up or the port's return is under way.
    bool busy() const { return dialling_ || hangingUp_ || returningPort(); }
    const std::string& StatusText() const { return status_; }
    const std::string& EntryName() const { return entryName_; }
    // After a new port discovery.
    void SetPort(const std::string& portPath, const std::string& deviceName);

    // A value that holds a password, wiped when the last holder lets go.
    using SharedFields = std::shared_ptr<const DialFields>;
    using SharedSecret = std::shared_ptr<const std::string>;

private:
    void dial(const DialFields& fields, bool askOnLowSignal);
    void withStoredPassword(std::function<void(SharedSecret)> then);
    // `work` on the files' worker with copies only, `then(result)` back on the window thread.
    template <typename Work, typename Then>
    void onFileWorker(Work work, Then then);
    void entryChecked(const CardEntryCheck& check);
    void prepareEntry(const SharedFields& typed);
    void entryPrepared(bool prepared, const SharedFields& typed, const SharedSecret& stored);
    void dialNotStarted();
    void startDial(int written, const PreparedDial& prepared);
    void countdownTick();
    void startCountdown();
    void afterFailedTry(int error);
    void onDialEvent(int state, int error);
    void connectSteps();
    void cleanUpFailedDial();
    void finishFailedDial();
    void onNetLost();
    void refuseDialAtOnce(const Failure& failure);
    // Hangs up and, once the connection has gone (or the bound passed), goes on with `gone`.
    void hangUpThen(std::function<void()> gone);
    void afterHangUp();
    void finishRecord();
    // Opens the port again, a pause after each failed attempt; `done(false)` once none is left.
    void reopenPort(std::function<void(bool)> done, int attempt = 0);
    void returnPort();
    void onPortBack(WPARAM stage);
    void reportActivity(bool busy);
    void watchAllowance(std::int64_t sessionBytes, std::int64_t sessionSeconds, std::time_t now);
    // Reads what the cycle used before on the store's worker; the ticks
    // count the allowances once it has come.
    void beginAllowance(std::int64_t sessionBytes, std::int64_t sessionSeconds, std::time_t now, int cycleStartDay);
    void allowanceRead(std::uint64_t asked, const AllowanceStart& start, std::int64_t sessionBytes,
                       std::int64_t sessionSeconds);
    void tickAllowance();
    // Answers of allowance reads asked before now are dropped.
    void forgetAllowance();
    void status(const std::string& text, bool toPrompt);

    DialupSessionSetup setup_;
    DialupView& view_;
    CRemoteAccess& ras_;
    CModemPort& port_;
    CTrafficStats traffic_;
    CSessionUsageStore usage_;
    CConnectionMonitor monitor_;
    TrafficTickState tick_;
    CAllowanceWatch allowance_;
    CReconnectSchedule reconnect_;
    LaterSteps steps_;  // the session's pauses: it never waits on the window thread
    bool allowanceBegun_ = false;
    bool allowanceAsked_ = false;     // a read of the cycle is under way
    std::uint64_t allowanceAsk_ = 0;  // names the read whose answer is awaited
    // The session's figures at the latest tick, for the allowances.
    std::int64_t sessionBytes_ = 0;
    std::int64_t sessionSeconds_ = 0;
    bool firstTick_ = false;  // no row of this session is stored yet
    // What the tick read last, and when: what a connection whose counters
    // have gone is recorded and shown with.
    TrafficSample lastRead_;
    std::time_t lastReadAt_ = 0;

    HRASCONN connection_ = kNoConnection;
    bool dialling_ = false;
    bool connected_ = false;
    bool cleaning_ = false;
    bool hangingUp_ = false;
    bool entryUnchecked_ = true;
    std::string entryName_;
    std::string status_;
    Failure dialFailure_;  // why the last dial failed
    bool asleep_ = false;
    bool redialAfterSleep_ = false;
    // A dropped connection to dial again once the port is back, and how long it was up.
    bool redialWhenBack_ = false;
    std::chrono::seconds droppedAfter_{0};

    std::vector<std::function<void(bool)>> showWaiters_;  // while the entry is checked
    // Entry and dial files are written here, one after the other.
    TaskThread files_;
    Worker portReturn_;
    std::shared_ptr<std::atomic<bool>> portReturnStop_ = std::make_shared<std::atomic<bool>>(false);
    WindowRegistration window_;
};

} // namespace nb
