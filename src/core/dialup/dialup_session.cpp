#include "core/dialup/dialup_session.h"

#include "core/dialup/connection_gone.h"
#include "core/dialup/port_return.h"
#include "core/dialup/post_session_check.h"
#include "core/dialup/usage_messages.h"
#include "core/platform/alert.h"
#include "core/platform/debug.h"
#include "core/platform/translate.h"
#include "core/message_events.h"
#include "core/messages.h"

#include <algorithm>
#include <utility>

namespace nb {
namespace {

constexpr std::size_t kMaxNumberChars = 14;

std::string disconnectedText() { return Tr("DialupSession", "已断开连接！"); }
// Before a connection was made nothing has been disconnected.
std::string notConnectedText() { return Tr("DialupSession", "未连接！"); }
std::string connectedText() { return Tr("DialupSession", "已建立连接！"); }

std::string stateText(int state) {
    switch (state) {
    case RASCS_PortOpened: return Tr("DialupSession", "已打开端口！");
    case RASCS_DeviceConnected: return Tr("DialupSession", "已连接设备！");
    case RASCS_Authenticate: return Tr("DialupSession", "正在验证用户和口令...");
    case RASCS_AuthNotify: return Tr("DialupSession", "发出验证通知");
    case RASCS_Authenticated: return Tr("DialupSession", "通过验证！");
    case RASCS_Connected: return connectedText();
    default: return {};
    }
}

void wipe(std::string& secret) { std::fill(secret.begin(), secret.end(), '\0'); }
void wipe(DialFields& fields) { wipe(fields.password); }
void wipe(RasDialParams& params) { wipe(params.password); }

// Every copy of a password a dial makes lives in one of these.
template <typename T>
std::shared_ptr<const T> kept(T value) {
    return std::shared_ptr<const T>(new T(std::move(value)), [](const T* held) {
        wipe(*const_cast<T*>(held));
        delete held;
    });
}

} // namespace

DialupSession::DialupSession(DialupSessionSetup setup)
    : setup_(std::move(setup)),
      view_(*setup_.view),
      ras_(*setup_.ras),
      port_(*setup_.port),
      traffic_(setup_.sysfsRoot),
      usage_(setup_.usageFolder, setup_.recordSink),
      reconnect_(setup_.timings.reconnect),
      steps_(*setup_.dispatcher),
      window_(*this, *setup_.dispatcher) {
    view_.EnableButtons(true, false);
    view_.ShowFigures(TrafficTexts{});
}

DialupSession::~DialupSession() {
    window_.Reset();
    // A port still on its way back is left where it is.
    *portReturnStop_ = true;
    monitor_.Stop();
    // The page that shows this session may be half gone: no view calls here.
    // pppd is ended in the background by the remote-access layer.
    if (connection_ != kNoConnection) (void)ras_.EndConnection(connection_);
}

LRESULT DialupSession::HandleEvent(UINT msg, const std::any& event) {
    // Either loss ends the connection the same way.
    if (msg == UM_NET_LOST && std::any_cast<NetLostEvent>(&event)) onNetLost();
    return 0;
}

LRESULT DialupSession::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == RasDialEventMessage()) onDialEvent(static_cast<int>(wParam), static_cast<int>(lParam));
    else if (msg == UM_DIAL_ERROR) cleanUpFailedDial();
    else if (msg == UM_QUIET_HANGUP) QuietHangUp();
    else if (msg == UM_PORT_BACK) onPortBack(wParam);
    else if (msg == UM_CLOSE_WHILE_DIALLING) {
        if ((returningPort() || hangingUp_) && !dialling_) return kCloseMayGoOn;
        Alert(Tr("DialupSession", "程序的拨号还未完成，请稍后再关闭程序！"), AlertIcon::Warning);
    }
    else if (msg == UM_DISCONNECT) {
        if (connected_ && !dialling_) HangUp();
        return hangingUp_ ? 1 : 0;
    } else if (msg == UM_SLEEP) {
        if (wParam != 0) BeforeSleep();
        else AfterResume();
    } else return 0;
    return 1;
}

void DialupSession::SetPort(const std::string& portPath, const std::string& deviceName) {
    setup_.portPath = portPath;
    setup_.entry.devicePath = portPath;
    setup_.entry.deviceName = deviceName;
}

void DialupSession::status(const std::string& text, bool toPrompt) {
    status_ = text;
    view_.SetStatusText(text);
    if (toPrompt) view_.SetPromptText(text);
}

void DialupSession::reportActivity(bool busy) {
    PostEvent(setup_.owner, UM_ACTIVITY,
              ActivityEvent{ActivityKind::Dialup, busy ? ActivityPhase::Begins : ActivityPhase::Ends});
}

template <typename Work, typename Then>
void DialupSession::onFileWorker(Work work, Then then) {
    auto run = [post = steps_.ForWorker(), work = std::move(work), then = std::move(then)]() mutable {
        post([then = std::move(then), result = work()]() mutable { then(std::move(result)); });
    };
    // Without a worker thread the files are written here rather than never.
    if (!files_.Post(run)) run();
}

void DialupSession::withStoredPassword(std::function<void(SharedSecret)> then) {
    if (!setup_.storedPassword) {
        then(kept<std::string>({}));
        return;
    }
    // The keyring may answer later: a session gone by then hears nothing.
    setup_.storedPassword([post = steps_.ForWorker(), then = std::move(then)](std::string password) {
        post([then, secret = kept<std::string>(std::move(password))] { then(secret); });
    });
}

void DialupSession::OnShow(std::function<void(bool)> shown) {
    if (!connected_) view_.ShowFigures(TrafficTexts{});
    if (!entryUnchecked_) {
        shown(true);
        return;
    }
    view_.EnableButtons(!connected_, connected_);
    status(connected_ ? connectedText() : notConnectedText(), false);
    dialling_ = false;
    showWaiters_.push_back(std::move(shown));
    if (showWaiters_.size() > 1) return;  // the check under way answers every caller
    withStoredPassword([this](SharedSecret password) {
        onFileWorker([book = ras_.PhoneBook(), entry = setup_.entry, password]() mutable {
            return CheckCardEntry(book, entry, *password);
        }, [this](const CardEntryCheck& check) { entryChecked(check); });
    });
}

void DialupSession::entryChecked(const CardEntryCheck& check) {
    if (!check.alert.empty()) Alert(check.alert, check.icon);
    if (check.search == CardEntrySearch::Found) {
        entryName_ = check.entryName;
        entryUnchecked_ = false;
    }
    if (check.search == CardEntrySearch::CloseProgram) view_.CloseMainWindow();
    for (const auto& shown : std::exchange(showWaiters_, {})) shown(check.search == CardEntrySearch::Found);
}

void DialupSession::Dial(const DialFields& fields) {
    if (dialling_ || returningPort()) return;
    if (reconnect_.waiting()) {
        reconnect_.Stop();
        view_.ShowReconnect({});
    }
    dial(fields, true);
}

void DialupSession::StopReconnect() {
    if (!reconnect_.waiting()) return;
    reconnect_.Stop();
    if (!connected_) view_.StopTickTimer();
    view_.ShowReconnect({});
    status(Tr("DialupSession", "已停止自动重新拨号。"), false);
}

void DialupSession::startCountdown() {
    view_.ShowReconnect(reconnect_.Text());
    view_.StartTickTimer();
}

void DialupSession::countdownTick() {
    if (!reconnect_.Tick()) {
        view_.ShowReconnect(reconnect_.Text());
        return;
    }
    if (setup_.mayDial && !setup_.mayDial()) {
        reconnect_.Postpone();
        view_.ShowReconnect(Tr("DialupSession", "通话或短信结束后重新拨号"));
        return;
    }
    view_.StopTickTimer();
    view_.ShowReconnect({});
    reconnect_.TryBegins();
    // Nobody is there to answer the low-signal question: the user asked for the tries.
    DialFields fields = setup_.redialFields();
    dial(fields, false);
    wipe(fields);
}

void DialupSession::afterFailedTry(int error) {
    if (!reconnect_.trying()) return;
    if (IsRefusedLogin(error)) {
        reconnect_.Stop();
        return;
    }
    if (reconnect_.OnFailedTry()) startCountdown();
    else status(status_ + Tr("DialupSession", "已停止自动重新拨号。"), false);
}

void DialupSession::dial(const DialFields& fields, bool askOnLowSignal) {
    if (dialling_) return;
    // From here the card is the dial's: a question or files still to come hold it.
    dialling_ = true;
    connection_ = kNoConnection;
    reportActivity(true);
    SharedFields typed = kept(fields);
    if (askOnLowSignal && setup_.signalGoodEnough && !setup_.signalGoodEnough()) {
        view_.AskLowSignal([post = steps_.ForWorker(), this, typed](bool go) {
            post([this, typed, go] {
                if (go) prepareEntry(typed);
                else dialNotStarted();
            });
        });
        return;
    }
    prepareEntry(typed);
}

void DialupSession::prepareEntry(const SharedFields& typed) {
    withStoredPassword([this, typed](SharedSecret stored) {
        onFileWorker([book = ras_.PhoneBook(), entry = setup_.entry, stored]() mutable {
            book.DeleteEntry(entry.entryName);
            return PrepareCardEntry(book, entry, *stored) == 1;
        }, [this, typed, stored](bool prepared) { entryPrepared(prepared, typed, stored); });
    });
}

void DialupSession::entryPrepared(bool prepared, const SharedFields& typed, const SharedSecret& stored) {
    if (!prepared) {
        Alert(Tr("DialupSession", "拨号连接错误！"), AlertIcon::Stop);
        dialNotStarted();
        return;
    }
    if (entryName_.empty()) {
        Alert(Tr("DialupSession", "请选择正确的拨号连接"), AlertIcon::Warning);
        dialNotStarted();
        return;
    }
    // A password typed on the page is for this dial; else the stored one.
    const auto params = kept(RasDialParams{entryName_, typed->number.substr(0, kMaxNumberChars), typed->userName,
                                                 typed->password.empty() ? *stored : typed->password});
    port_.Close();
    // The card lets go of the line before pppd takes the port; the files
    // are written meanwhile.
    const auto settled = std::chrono::steady_clock::now() + setup_.timings.portCloseSettle;
    onFileWorker([files = ras_.DialFiles(), params] {
        PreparedDial prepared;
        const int written = files.Write(*params, prepared);
        return std::make_pair(written, std::move(prepared));
    }, [this, settled](const std::pair<int, PreparedDial>& files) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(settled - std::chrono::steady_clock::now());
        steps_.After(std::max(left, std::chrono::milliseconds(0)), [this, files] { startDial(files.first, files.second); });
    });
}

void DialupSession::dialNotStarted() {
    dialling_ = false;
    reportActivity(false);
    afterFailedTry(0);
}

void DialupSession::startDial(int written, const PreparedDial& prepared) {
    cleaning_ = false;
    dialFailure_ = {};
    const Result<HRASCONN> dialled =
        written != 0 ? Result<HRASCONN>(Failure{written, ras_.ErrorText(written)}) : ras_.Launch(prepared, handle());
    if (!dialled) {
        connection_ = kNoConnection;
        refuseDialAtOnce(dialled.failure());
        return;
    }
    connection_ = dialled.value();
    view_.ShowStatusLine(false);
    view_.RunDialPrompt();
}

void DialupSession::refuseDialAtOnce(const Failure& failure) {
    // The reason follows the usual text, so the user can do something about it.
    status(Tr("DialupSession", "拨号失败！请重拨...") + failure.message, false);
    const int error = failure.code;
    connection_ = kNoConnection;
    connected_ = false;
    view_.EnableButtons(true, false);
    steps_.After(setup_.timings.failurePause, [this, error] {
        reopenPort([this, error](bool back) {
            reportActivity(false);
            if (!back) {
                PostMessage(setup_.owner, UM_PORT_FAILED);
                return;
            }
            dialling_ = false;
            afterFailedTry(error);
        });
    });
}

void DialupSession::onDialEvent(int state, int error) {
    // Late news of a dial that has been cleaned up or hung up is no news.
    if (!dialling_ || cleaning_) return;
    if (error != 0) {
        cleaning_ = true;
        dialFailure_ = Failure{error, ras_.ErrorText(error)};
        status_ = dialFailure_.message;
        view_.SetPromptText(dialFailure_.message);
        PostMessage(handle(), UM_DIAL_ERROR);
        return;
    }
    const std::string text = stateText(state);
    if (text.empty()) return;
    status(text, true);
    if (state == RASCS_Connected) connectSteps();
}

void DialupSession::connectSteps() {
    view_.EndDialPrompt();
    view_.ShowStatusLine(true);
    view_.StartTickTimer();
    StartTrafficTick(tick_, std::chrono::system_clock::now());
    lastRead_ = {};
    lastReadAt_ = 0;
    traffic_.SetInterface(ras_.InterfaceName(connection_));
    connected_ = true;
    view_.EnableButtons(false, true);
    dialling_ = false;
    reportActivity(false);
    SendMessage(setup_.owner, UM_NET_STATE);
    monitor_.Start(ras_, connection_, handle(), setup_.timings.monitorInterval);
    forgetAllowance();
    firstTick_ = true;
}

void DialupSession::OnTick() {
    if (!connected_) {
        if (reconnect_.waiting()) countdownTick();
        return;
    }
    const auto now = std::chrono::system_clock::now();
    const std::optional<TrafficSample> read = traffic_.Read();
    if (read) {
        lastRead_ = *read;
        lastReadAt_ = std::chrono::system_clock::to_time_t(now);
    }
    const TickResult r = TrafficTick(tick_, now, lastRead_);
    view_.ShowFigures(r.texts);
    SpeedInfo speed = r.speed;
    speed.bytesSent = lastRead_.bytesSent;
    speed.bytesReceived = lastRead_.bytesReceived;
    PostEvent(setup_.owner, UM_SPEED, speed);
    // Ticks after the counters went would count nothing but the interval
    // restarting; the hang-up closes the record with what was read last.
    if (read) usage_.Tick(read->bytesSent, read->bytesReceived, lastReadAt_);
    watchAllowance(std::int64_t{lastRead_.bytesSent} + lastRead_.bytesReceived, r.speed.connectedTime,
                   std::chrono::system_clock::to_time_t(now));
}

void DialupSession::forgetAllowance() {
    ++allowanceAsk_;
    allowanceAsked_ = false;
    allowanceBegun_ = false;
}

void DialupSession::beginAllowance(std::int64_t sessionBytes, std::int64_t sessionSeconds, std::time_t now,
                                   int cycleStartDay) {
    allowanceAsked_ = true;
    // At the first tick the session counts whole: the row it has stored already is left out.
    usage_.ReadAllowance(
        cycleStartDay, now, sessionBytes == 0,
        [post = steps_.ForWorker(), this, asked = allowanceAsk_, sessionBytes, sessionSeconds](AllowanceStart start) {
            post([this, asked, start = std::move(start), sessionBytes, sessionSeconds] {
                allowanceRead(asked, start, sessionBytes, sessionSeconds);
            });
        });
}

void DialupSession::allowanceRead(std::uint64_t asked, const AllowanceStart& start, std::int64_t sessionBytes,
                                  std::int64_t sessionSeconds) {
    // Of a session that ended meanwhile, or is ending.
    if (asked != allowanceAsk_ || !connected_ || hangingUp_) return;
    allowanceAsked_ = false;
    allowance_.Begin(start.cycle, start.noticed, sessionBytes, sessionSeconds);
    allowanceBegun_ = true;
    tickAllowance();
}

void DialupSession::watchAllowance(std::int64_t sessionBytes, std::int64_t sessionSeconds, std::time_t now) {
    const bool first = std::exchange(firstTick_, false);
    sessionBytes_ = sessionBytes;
    sessionSeconds_ = sessionSeconds;
    if (!setup_.plan || allowanceAsked_) return;
    const UsagePlan plan = setup_.plan();
    // The first tick, a new cycle, or a start day changed meanwhile.
    // Later than the first tick the stored rows hold part of the session:
    // it counts from now on top of them.
    if (plan.HasAllowance() &&
        (!allowanceBegun_ || CyclePeriod(LocalCivilTime(now), plan.cycleStartDay) != allowance_.period())) {
        beginAllowance(first ? 0 : sessionBytes, first ? 0 : sessionSeconds, now, plan.cycleStartDay);
        return;
    }
    tickAllowance();
}

void DialupSession::tickAllowance() {
    const UsagePlan plan = setup_.plan();
    if (!plan.HasAllowance()) {
        view_.ShowAllowance({});
        return;
    }
    const AllowanceTick t = allowance_.Tick(plan, sessionBytes_, sessionSeconds_);
    view_.ShowAllowance(t.remaining);
    // The main window hears of a notice once it is noted for the cycle.
    for (const AllowanceNotice& n : t.notices)
        usage_.MarkNotice(allowance_.period().First(), NoticeName(n), [owner = setup_.owner, n] {
            PostMessage(owner, UM_ALLOWANCE, static_cast<WPARAM>(n.kind), n.percent);
        });
    if (t.disconnect) {
        DebugOut("dial-up: the allowance is used up; hanging up as the plan says");
        HangUp();
    }
}

void DialupSession::finishRecord() {
    // pppd that ended on its own took its interface and counters along.
    if (const std::optional<TrafficSample> read = traffic_.Read())
        usage_.Finish(read->bytesSent, read->bytesReceived, std::time(nullptr));
    else
        usage_.Finish(lastRead_.bytesSent, lastRead_.bytesReceived, lastReadAt_);
}

void DialupSession::hangUpThen(std::function<void()> gone) {
    (void)ras_.EndConnection(connection_);
    // pppd ends on SIGTERM, or SIGKILL after the layer's own bound; this
    // bound only keeps the session from waiting for ever.
    const GoneWait wait{std::chrono::steady_clock::now() + setup_.timings.hangUpBound, setup_.timings.statusPollPause};
    AwaitConnectionGone(ras_, connection_, steps_, wait, [this, gone = std::move(gone)] {
        connection_ = kNoConnection;
        gone();
    });
}

void DialupSession::cleanUpFailedDial() {
    status(Tr("DialupSession", "正在清理错误的连接！"), true);
    view_.SetWaitCursor(true);
    (void)ras_.EndConnection(connection_);
    steps_.After(setup_.timings.cleanUpPause, [this] {
        hangUpThen([this] {
            steps_.After(setup_.timings.failurePause, [this] {
                reopenPort([this](bool back) {
                    // Without the port the program is ending; the prompt stays up.
                    if (back) finishFailedDial();
                    else PostMessage(setup_.owner, UM_PORT_FAILED);
                });
            });
        });
    });
}

void DialupSession::finishFailedDial() {
    dialling_ = false;
    connected_ = false;
    cleaning_ = false;
    view_.SetWaitCursor(false);
    view_.SetPromptText(notConnectedText());
    view_.EndDialPrompt();
    view_.ShowStatusLine(true);
    status(notConnectedText() + dialFailure_.message, false);
    reportActivity(false);
    afterFailedTry(dialFailure_.code);
}

void DialupSession::onNetLost() {
    if (!connected_) return;
    view_.StopTickTimer();
    // The main window tells the desktop while the box waits for the user.
    PostMessage(setup_.owner, UM_NET_LOST);
    const Result<ConnectStatus> last = ras_.ConnectionStatus(connection_);
    const int error = last ? last.value().error : 0;
    const bool again = setup_.plan && setup_.plan().reconnect && setup_.redialFields && !IsRefusedLogin(error);
    // Dialling again needs nobody to close a box first; the countdown tells of the drop.
    if (!again) Alert(Tr("DialupSession", "检查到RAS网络已断！程序将恢复到正常状态..."), AlertIcon::Warning);
    steps_.After(setup_.timings.lostPause, [this, again] {
        // The countdown begins once the port is back.
        redialWhenBack_ = again;
        droppedAfter_ = std::chrono::seconds(std::time(nullptr) - tick_.connectTime);
        HangUp();
    });
}

void DialupSession::HangUp() {
    if (hangingUp_ || connection_ == kNoConnection) return;
    hangingUp_ = true;
    status(Tr("DialupSession", "正在断开连接..."), false);
    view_.SetWaitCursor(true);
    reportActivity(true);
    finishRecord();
    monitor_.Stop();
    // The record is closed: no tick may count on meanwhile.
    view_.StopTickTimer();
    hangUpThen([this] { afterHangUp(); });
}

void DialupSession::afterHangUp() {
    usage_.Reset();
    forgetAllowance();
    view_.ShowAllowance({});
    connected_ = false;
    view_.EnableButtons(true, false);
    view_.SetWaitCursor(false);
    status(disconnectedText(), false);
    SendMessage(setup_.owner, UM_NET_STATE);
    hangingUp_ = false;
    // Asleep the card may be gone; it is looked at after the resume.
    if (asleep_) {
        redialWhenBack_ = false;
        reportActivity(false);
        return;
    }
    // The card is busy for the main window until the port is back and asked.
    returnPort();
}

void DialupSession::returnPort() {
    portReturn_ = StartPortReturn({&port_, setup_.portPath, handle(), setup_.owner, setup_.timings, portReturnStop_});
    if (!portReturn_.Started()) onPortBack(kPortLostForGood);
}

void DialupSession::onPortBack(WPARAM stage) {
    if (stage == kPortReopened) {
        status(Tr("DialupSession", "正在查询短信！"), false);
        return;
    }
    status(disconnectedText(), false);
    reportActivity(false);
    const bool redial = std::exchange(redialWhenBack_, false);
    if (stage == kPortLostForGood) {
        PostMessage(setup_.owner, UM_PORT_FAILED);
        return;
    }
    if (redial && reconnect_.OnDrop(droppedAfter_)) startCountdown();
}

void DialupSession::BeforeSleep() {
    const bool wanted = connected_ || reconnect_.waiting();
    redialAfterSleep_ = wanted && setup_.plan && setup_.plan().reconnect && setup_.redialFields;
    reconnect_.Stop();
    view_.ShowReconnect({});
    asleep_ = true;
    if (connected_ && !dialling_) HangUp();
    else if (!connected_) view_.StopTickTimer();
}

void DialupSession::AfterResume() {
    if (!std::exchange(asleep_, false)) return;
    // A sleep is no sign of a bad link: the series starts afresh, once the
    // port is back when it has to come back.
    redialWhenBack_ = std::exchange(redialAfterSleep_, false);
    droppedAfter_ = setup_.timings.reconnect.stableAfter;
    // A hang-up still going on brings the port back itself when it ends.
    if (hangingUp_ || returningPort()) return;
    if (port_.IsOpen()) {
        if (std::exchange(redialWhenBack_, false) && reconnect_.OnDrop(droppedAfter_)) startCountdown();
        return;
    }
    reportActivity(true);
    returnPort();
}

void DialupSession::QuietHangUp() {
    reconnect_.Stop();
    if (dialling_ || hangingUp_ || !connected_ || connection_ == kNoConnection) return;
    hangingUp_ = true;
    status(Tr("DialupSession", "正在断开连接..."), false);
    view_.SetWaitCursor(true);
    finishRecord();
    monitor_.Stop();
    // The tick would only count a connection that is gone.
    view_.StopTickTimer();
    hangUpThen([this] {
        hangingUp_ = false;
        connected_ = false;
        status(disconnectedText(), false);
        view_.SetWaitCursor(false);
    });
}

void DialupSession::reopenPort(std::function<void(bool)> done, int attempt) {
    if (attempt >= setup_.timings.reopenAttempts) {
        done(false);
        return;
    }
    if (port_.Reopen(setup_.portPath) == 1) {
        done(true);
        return;
    }
    steps_.After(setup_.timings.reopenRetry, [this, done = std::move(done), attempt]() mutable {
        reopenPort(std::move(done), attempt + 1);
    });
}

} // namespace nb
