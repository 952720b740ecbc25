/*
 * Runs the main window and decides what may happen when. Messages and events enter through
 * HandleMessage and HandleEvent, are queued while start-up defers them, and are dropped once
 * ending_ is set. The pages do the work and report back; activity_, noCard_ and connected()
 * together tell whether a page may open, a poll may run or a request is taken. Calls pass through
 * ring_, names_ and notifier_, and the caller kept in ring_ must be recorded before it is cleared.
 * A remote request that cannot be answered at once waits in remoteAnswer_, one at a time. Closing
 * runs from RequestClose through RunCloseSequence to End.
 */
#include "gui/shell/main_dlg.h"

#include "core/dialup/usage_allowance.h"
#include "core/dialup/usage_messages.h"

#include "core/card/signal_history.h"
#include "core/messages.h"
#include "gui/testhooks/test_hooks.h"
#include "gui/shell/tray_icon.h"
#include "gui/shell/tray_menu.h"
#include "core/hub/tray_tip.h"
#include "core/store/db_table.h"
#include "core/store/store_worker.h"
#include "gui/shell/way_back.h"
#include "gui/skin/art.h"
#include "gui/skin/menu_colours.h"
#include "gui/skin/message_box.h"
#include "gui/skin/signal_meter.h"
#include "gui/skin/skin_command.h"
#include "gui/skin/skin_view.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QEvent>
#include <array>
#include <ctime>

namespace nb {
namespace {

const char* const kBusyOnline = QT_TRANSLATE_NOOP("nb::CMainDlg", "设备处于上网状态");
const char* const kSaveFailed = QT_TRANSLATE_NOOP("nb::CMainDlg", "程序的设置参数未正确保存");
const char* const kSkinNextStart = QT_TRANSLATE_NOOP("nb::CMainDlg", "皮肤设置将在程序下一次启动时生效！");
const char* const kPortLost = QT_TRANSLATE_NOOP("nb::CMainDlg", "通信端口已经失效！请插回上网卡");
const char* const kNoAnswer = QT_TRANSLATE_NOOP("nb::CMainDlg", "呼叫无应答！");
const char* const kRemoteBusy = QT_TRANSLATE_NOOP("nb::CMainDlg", "设备正忙，请稍后再试");
const char* const kDisconnected = QT_TRANSLATE_NOOP("nb::CMainDlg", "已断开连接！");

// A clock handed in through the parts wins; without one, time is counted in whole seconds of the
// system clock.
CRingTracker::Clock orWallClock(CRingTracker::Clock clock) {
    if (clock) return clock;
    return [] { return static_cast<std::int64_t>(std::time(nullptr)); };
}

QString q(const std::string& s) { return QString::fromStdString(s); }

// On the store's worker. A failing store shows its text and finds no name.
std::string phoneBookName(const std::string& number) {
    ContactRecord contact;
    // Only a result of 1 gives a name; with any other the caller stays unnamed.
    if (ContactsTable.FindByNumber(number, contact) == 1) return ContactName(contact);
    return {};
}

// Local time as two-digit year, month and day, a comma, then the time: 17 characters and the
// terminator, which fits the buffer of 32.
std::string callTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%y-%m-%d,%H:%M:%S", &local);
    return text;
}

} // namespace

// parts is moved from at once, so the later initialisers read parts_ and need it to be declared
// before them. The notifier gets functions instead of values: the setting and the window's state
// are looked up when it asks, and a change in the settings sheet counts without building it anew.
CMainDlg::CMainDlg(Parts parts, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      parts_(std::move(parts)),
      ring_(orWallClock(parts_.clock)),
      names_(phoneBookName),
      notifier_(
          parts_.notices.get(), [this] { return parts_.settings && parts_.settings->DesktopNotifications; },
          [this] { return InFront(); }) {
    if (parts_.notices)
        parts_.notices->SetActionHandler(
            [this](const DesktopNotice& notice, NoticeAction action) { OnNoticeAction(notice, action); });
    setWindowTitle(ui::kCaption);
    setWindowIcon(ui::AppIcon());
    setObjectName(QStringLiteral("102"));
    skin_ = new ui::SkinView(this);
    skin_->setObjectName(QStringLiteral("1006"));
    connect(skin_, &ui::SkinView::ObjectClicked, this, &CMainDlg::OnSkinClick);
    signalTimer_.setInterval(kSignalPollMs);
    connect(&signalTimer_, &QTimer::timeout, this, &CMainDlg::OnSignalTimer);
    // Single shot, as it bounds one poll: OnSignalTimer starts it with the poll and OnSignalPolled
    // stops it. signalTimer_ keeps repeating.
    signalPollLimit_.setSingleShot(true);
    signalPollLimit_.setInterval(parts_.signalPollLimitMs);
    connect(&signalPollLimit_, &QTimer::timeout, this, &CMainDlg::OnSignalPollOverran);
    ringNoticeWait_.setSingleShot(true);
    ringNoticeWait_.setInterval(parts_.ringNoticeWaitMs);
    connect(&ringNoticeWait_, &QTimer::timeout, this, &CMainDlg::TellWaitingRing);
}

CMainDlg::~CMainDlg() {
    registration_.Reset();
    signalTimer_.stop();
    signalPollLimit_.stop();
}

// ---------------------------------------------------------------- start-up

void CMainDlg::ApplyMainSkin(const QString& mainSkinFile, ui::SkinView::ImageCheck check) {
    skin_->LoadSkinFile(mainSkinFile);
    // The menus take the colours the skin gives its other windows.
    ui::UseMenuColoursOfSkin(QFileInfo(mainSkinFile).dir().filePath(QStringLiteral("sub.000")));
    skin_->ApplyForm(QStringLiteral("CDMA_MAIN"), check);
    skin_->move(0, 0);
    // A form without a size of its own falls back to the hint, and each side is then raised to its
    // minimum: 180 x 300 becomes 200 x 300. The skin is resized afterwards so that it fills the
    // fixed window.
    QSize size = skin_->size();
    if (size.isEmpty()) size = skin_->sizeHint();
    setFixedSize(size.expandedTo(QSize(200, 150)));
    skin_->resize(this->size());
    // Read after the form has been applied, since the pages are placed where back3_s begins in
    // that form.
    pageOrigin_ = skin_->ObjectRect(QStringLiteral("back3_s")).topLeft();
    pages_.PlaceAt(pageOrigin_);
    pages_.MakeWith([this](int page) { return parts_.windows->CreatePage(page, handle(), skin_); });
    ApplyStaysOnTop();
    OfferTileMenu();
}

void CMainDlg::ApplyStaysOnTop() {
    const bool onTop = !parts_.settings || parts_.settings->AlwaysOnTop;
    if (onTop == windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return;
    // Noted before the flag changes. Afterwards isVisible() would be false, and a window that was
    // on the screen would stay hidden.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // A new flag takes the window off the screen.
    if (shown) show();
}

// Made on first need, hidden, and kept in speed_ from then on. The factory may give none, so
// callers test the result for null.
CSpeedWindowLink* CMainDlg::SpeedWindow() {
    if (!speed_) {
        speed_ = parts_.windows->CreateSpeedWindow(this);
        if (speed_) speed_->Widget()->hide();
    }
    return speed_.get();
}

void CMainDlg::DeferMessages(bool defer) {
    deferring_ = defer;
    if (defer) return;
    // deferring_ is already false here, or the replayed handlers would queue themselves again. The
    // queue is moved out first because a handler may switch deferring on once more; what arrives
    // then goes into the emptied deferred_ and not into the list being walked. The replay keeps
    // the order of arrival.
    auto pending = std::move(deferred_);
    deferred_.clear();
    for (const auto& handle : pending) handle();
}

// The caller sets statusText_ first: ShowHomeScreen shows it by way of ShowRuimDisplay, which also
// needs noCard_ to be set already.
void CMainDlg::EnterNoCard() {
    noCard_ = true;
    testhooks::Event("nocard " + statusText_);
    ShowHomeScreen();
    // Without a card nothing runs on the line; the lists stay usable.
    SetActivity(kActivityIdle);
}

void CMainDlg::LeaveNoCard() {
    noCard_ = false;
    statusText_.clear();
    ShowRuimDisplay();
    UpdateTrayTip();
}

// First step of the start-up chain: message count, then volume query, then idle. HandleEvent moves
// it on when the count arrives or the read times out or fails, and UM_VOLUME ends it. Until then
// the openers refuse, because activity_ is not idle.
void CMainDlg::StartMessageCount() {
    SetActivity(kActivityStartupCount);
    parts_.card->StartMessageCount(handle());
}

void CMainDlg::ShowHomeScreen() {
    pages_.SetCurrent(kPageHome);
    ShowHome(true);
    RefreshUnread();
}

void CMainDlg::StartMonitor() {
    parts_.card->StartMonitor(handle());
    sleep_ = CSleepWatch::OnSystemBus({[this] { OnSleep(true); }, [this] { OnSleep(false); }});
}

void CMainDlg::OnSleep(bool starting) {
    if (starting && (activity_ == kActivityOutgoingCall || activity_ == kActivityAnsweredCall ||
                     activity_ == kActivityRinging))
        HangUp();
    // The page gets 1 when sleep begins and 0 when it is over. It is sent, not posted, so the page
    // has dealt with it before this method returns to the sleep watch.
    SendMessage(pages_.HandleOf(kPageDialup), UM_SLEEP, starting ? 1 : 0);
}

// Depends on both the connection and the activity, so SetActivity and OnNetState each call it
// after a change. A phone that merely rings does not count as busy.
void CMainDlg::UpdateSleepBusy() {
    if (sleep_)
        sleep_->SetBusy(connected() || activity_ == kActivityOutgoingCall || activity_ == kActivityAnsweredCall);
}

void CMainDlg::StartSignalPoll() { signalTimer_.start(); }

bool CMainDlg::AddTrayIcon() {
    tray_ = parts_.windows->CreateTrayIcon(handle());
    const bool added = tray_ && tray_->Add();
    // The unread count may have been found before there was an icon to carry it.
    if (added) tray_->ShowUnread(unread_);
    testhooks::Event(added ? "tray 1" : "tray 0");
    UpdateTrayTip();
    return added;
}

// ---------------------------------------------------------------- messages

LRESULT CMainDlg::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (ending_) return 0;
    if (deferring_) {
        // Run later, but answered with 0 now, so a sender that needs a result gets the cautious
        // one: UM_MAY_REDIAL reads as "no" during start-up.
        deferred_.emplace_back([this, msg, wParam, lParam] { HandleMessage(msg, wParam, lParam); });
        return 0;
    }
    switch (msg) {
    case UM_NEW_SMS:
        OnNewMessage();
        break;
    case UM_UNREAD_CHANGED:
        RefreshUnread();
        break;
    case UM_CONVERSATIONS_CLOSED:
        conversations_.reset();
        break;
    case UM_SMS_COUNT:
        // Taken as a signed number, so a negative count ends as 0 in SetMessagesWaiting and leaves
        // SMS_GET hidden.
        SetMessagesWaiting(static_cast<std::intptr_t>(wParam));
        skin_->SetVisible(QStringLiteral("SMS_GET"), static_cast<std::intptr_t>(wParam) > 0);
        break;
    case UM_NET_STATE:
        OnNetState();
        break;
    case UM_SHOW_MAIN:
        testhooks::Event("show");
        ShowWhereItWas();
        raise();
        activateWindow();
        hidden_ = false;
        // OnMinimised hides the phone book together with the main window, so it has to come back
        // with it.
        if (phoneBook_) phoneBook_->show();
        break;
    case UM_TRAY:
        OnTray(lParam);
        break;
    case UM_BOOK_CLOSED:
        phoneBook_.reset();
        break;
    case UM_SHOW_HISTORY:
        ShowHistory(static_cast<int>(wParam));
        break;
    case UM_HISTORY_CLOSED:
        // Only the list that is current can close; a late notice of an
        // earlier one must not orphan the list shown now.
        if (static_cast<int>(wParam) == currentHistory_) DestroyHistoryList();
        break;
    case UM_VOLUME:
        // The last step of start-up as well: with the volume known the window turns idle and the
        // openers begin to work.
        volume_ = static_cast<int>(lParam);
        SetActivity(kActivityIdle);
        break;
    case UM_MISSED_CALL:
        OnMissedCall();
        break;
    case UM_SAVE_SETTINGS:
        if (parts_.settings && !SaveSettings(parts_.settingsFile, *parts_.settings))
            ui::MessageBox(this, tr(kSaveFailed));
        break;
    case UM_SIGNAL_POLLED:
        OnSignalPolled(wParam);
        break;
    case UM_PORT_FAILED:
        OnPortFailed();
        break;
    case UM_CARD_BACK:
        OnCardBack();
        break;
    case UM_NET_LOST:
        notifier_.OnConnectionLost();
        break;
    case UM_MAY_REDIAL:
        // No call, message or other dial runs, and the card is there.
        return activity_ == kActivityIdle && !noCard_ && !connected() ? 1 : 0;
    case UM_ALLOWANCE:
        if (parts_.settings) {
            // The kind picks the limit that goes with the notice: megabytes for data, hours for
            // time.
            const bool data = wParam == static_cast<WPARAM>(AllowanceKind::Data);
            const UsagePlan& plan = parts_.settings->usage;
            notifier_.OnAllowance(data, static_cast<int>(lParam), data ? plan.dataLimitMB : plan.timeLimitHours);
        }
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CMainDlg::HandleEvent(UINT msg, const std::any& event) {
    if (ending_) return 0;
    if (deferring_) {
        // The event is copied into the queued call, since the caller's own may be gone by the time
        // it runs.
        deferred_.emplace_back([this, msg, event] { HandleEvent(msg, event); });
        return 0;
    }
    switch (msg) {
    // The phone book's request reaches the send page as a plain UM_SMS_TO, so the page has one
    // message to handle for both.
    case UM_SMS_TO:
    case UM_BOOK_SMS:
        Forward(kPageSmsSend, UM_SMS_TO, event);
        return 0;
    case UM_SMS_RESEND:
    case UM_SMS_FORWARD:
    case UM_SMS_REPLY:
        Forward(kPageSmsSend, UM_SMS_COMPOSE, event);
        return 0;
    case UM_CALL_TO:
    case UM_HISTORY_CALL:
        Forward(kPageCall, msg, event);
        return 0;
    case UM_SPEED:
        if (CSpeedWindowLink* speed = SpeedWindow()) PostEvent(speed->Handle(), UM_SPEED_SHOW, event);
        return 0;
    default:
        break;
    }
    // From here the payload's type is tested along with the message number. any_cast on a pointer
    // gives null for another type instead of throwing, so a message with the wrong payload falls
    // through and is ignored.
    if (const auto* ring = std::any_cast<RingEvent>(&event); ring && msg == UM_RING) {
        OnRing(*ring);
    } else if (const auto* named = std::any_cast<CallerNameEvent>(&event); named && msg == UM_CALLER_NAME) {
        OnCallerName(*named);
    } else if (const auto* request = std::any_cast<NumberRequest>(&event)) {
        if (msg == UM_SHOW_CONVERSATIONS) OpenConversations(request->number);
        else if (msg == UM_ADD_CONTACT && !request->number.empty())
            parts_.windows->AddToContacts(request->number.c_str(), this);
    } else if (const auto* message = std::any_cast<MessagePair>(&event)) {
        if (msg == UM_SMS_ARRIVED) OnMessageArrived(*message);
        else if (msg == UM_CONVERSATION_SEND) SendFromConversation(*message);
    } else if (const auto* report = std::any_cast<ActivityEvent>(&event); report && msg == UM_ACTIVITY) {
        OnActivity(*report);
    } else if (const auto* read = std::any_cast<SmsReadEvent>(&event); read && msg == UM_SMS_READ) {
        // Only the count of the start-up read concerns the main window.
        if (read->step != SmsReadStep::Count) return 0;
        // The count arrived, so start-up goes on to the volume query; the branch for timed-out
        // transactions below takes the same step when no count comes.
        SetMessagesWaiting(read->count);
        skin_->SetVisible(QStringLiteral("SMS_GET"), read->count >= 1);
        parts_.card->StartVolumeQuery(handle());
        SetActivity(kActivityVolumeQuery);
    } else if (const auto* end = std::any_cast<TransactionEndEvent>(&event);
               end && (msg == UM_TIMED_OUT || msg == UM_WAIT_FAILED)) {
        // A start-up count or volume query the card never answered must
        // not leave the window busy for good.
        if (end->which == Transaction::MessageRead && activity_ == kActivityStartupCount) {
            parts_.card->StartVolumeQuery(handle());
            SetActivity(kActivityVolumeQuery);
        } else if (end->which == Transaction::VolumeQuery && activity_ == kActivityVolumeQuery) {
            SetActivity(kActivityIdle);
        }
    }
    return 0;
}

void CMainDlg::OnActivity(const ActivityEvent& report) {
    // The activity is brought up to date first, so the remote answers and the unread count below
    // are worked out with the new state in place.
    if (auto next = ActivityAfterReport(report)) SetActivity(*next);
    if (report.phase != ActivityPhase::Ends) return;
    if (report.kind == ActivityKind::MessageRead && backgroundRead_) {
        // The read brought nothing to tell of: the count has to do.
        backgroundRead_ = false;
        notifier_.OnNewMessage(messagesWaiting_ + 1);
    }
    // remoteVerb_ tells a send or dial asked for from outside from the user's own, for which
    // nobody waits. AnswerPendingRemote sets it back to Status, so one request gets one answer.
    if (report.kind == ActivityKind::MessageSend && remoteVerb_ == RemoteVerb::SendSms) EndRemoteSend();
    if (report.kind == ActivityKind::Dialup && remoteVerb_ == RemoteVerb::Connect) EndRemoteConnect();
    if (report.kind == ActivityKind::MessageRead) RefreshUnread();
}

void CMainDlg::SetActivity(int state) {
    // Reports often repeat the state; leaving early keeps the test events and the sleep watch to
    // real changes.
    if (state == activity_) return;
    activity_ = state;
    testhooks::Event("activity " + std::to_string(state));
    UpdateSleepBusy();
}

// ---------------------------------------------------------------- display

void CMainDlg::Restore() {
    if (hidden_) ShowWhereItWas();
    hidden_ = false;
}

// Leaves hidden_ alone: OnTray and OnMinimised set it after the call. Restore and the tray click
// rely on that flag, so a new caller has to set it too.
void CMainDlg::HideToTray() {
    // Window managers place a window shown again afresh; it comes back where it was.
    hiddenAt_ = pos();
    hide();
}

void CMainDlg::ShowWhereItWas() {
    // show() alone would leave a minimised window minimised, hence showNormal(). The move comes
    // last, after the window manager has had its chance to place the window; before the first
    // hiding there is no place to return to.
    show();
    showNormal();
    if (hiddenAt_) move(*hiddenAt_);
}

// Changes the display only; which page is current is for the caller to set. Showing home writes
// the caller from ring_ again, so a missed call's text disappears once ring_ has been cleared.
void CMainDlg::ShowHome(bool show) {
    if (show) {
        ShowCaller(ring_.callerNumber(), ring_.callerName(), ring_.ringStarted());
        ShowRuimDisplay();
    }
    skin_->SetVisible(QStringLiteral("MENU_MAIN"), show);
}

void CMainDlg::ShowRuimDisplay() {
    if (noCard_) skin_->SetLabelText(QStringLiteral("INFOR"), q(statusText_));
    skin_->SetVisible(QStringLiteral("RUIM"), noCard_);
}

// A ringing or missed call passes phone as true and has its number put through ShownCallerNumber;
// otherwise the text goes in as it is. Clears missedShown_, which is why OnMissedCall sets that
// flag after calling this.
void CMainDlg::ShowCaller(const std::string& number, const std::string& name, bool phone) {
    missedShown_ = false;
    skin_->SetLabelText(QStringLiteral("NUM"), q(phone ? ShownCallerNumber(number) : number));
    skin_->SetLabelText(QStringLiteral("NAME"), q(name));
    skin_->SetVisible(QStringLiteral("PHONE"), phone);
    skin_->Refresh(QStringLiteral("PHONE"));
}

// ---------------------------------------------------------------- pages

void CMainDlg::OpenPage(int page) {
    // Nothing is checked here: the openers decide whether a page may show. Home and the old page
    // go before the new one appears, as they share the same area.
    ShowHome(false);
    skin_->SetVisible(QStringLiteral("back3_s"), true);
    pages_.HideCurrent();
    pages_.Show(page);
    testhooks::Event("page " + std::to_string(page));
}

bool CMainDlg::OpenerBlockedByConnection() {
    if (!connected()) return false;
    ui::MessageBox(this, tr(kBusyOnline), QMessageBox::Information);
    // Asked again because the message box runs the event loop while it is open. If the connection
    // ended meanwhile, the page may open after all.
    return connected();
}

void CMainDlg::OpenSmsSend() {
    if (OpenerBlockedByConnection()) return;
    // Tested after the box, not before it: a call may have come in or the card gone while the box
    // was open.
    if (activity_ != kActivityIdle || pages_.current() == kPageSmsSend || noCard_) return;
    OpenPage(kPageSmsSend);
}

void CMainDlg::OpenSmsRead() {
    if (connected() || activity_ != kActivityIdle || pages_.current() == kPageSmsRead || noCard_)
        return;
    OpenPage(kPageSmsRead);
    // Posted, so the read begins after this click has been handled and the page is up.
    PostMessage(pages_.HandleOf(kPageSmsRead), UM_SMS_READ_SHOW);
}

void CMainDlg::OpenCall() {
    if (OpenerBlockedByConnection()) return;
    if (activity_ != kActivityIdle || pages_.current() == kPageCall || noCard_) return;
    OpenPage(kPageCall);
}

bool CMainDlg::connected() const {
    // The dial-up session owns the connection; a page not made yet has none.
    const auto* dial = dynamic_cast<const CDialupControl*>(pages_.Made(kPageDialup));
    return dial && dial->Connected();
}

CDialupControl* CMainDlg::Dialup() const {
    return dynamic_cast<CDialupControl*>(pages_.Get(kPageDialup));
}

// `then` runs on every path, also when the page was refused, and is not told which it was. Callers
// that care look at pages_.current(). It may run later than this call returns, since the page
// answers OnShow in its own time, so it must not hold references to locals.
void CMainDlg::OpenDialup(std::function<void()> then) {
    CDialupControl* dial = Dialup();
    if (activity_ != kActivityIdle || pages_.current() == kPageDialup || noCard_ || !dial) {
        if (then) then();
        return;
    }
    dial->OnShow([this, then = std::move(then)](bool mayShow) {
        // The answer may come after the card or the user did something else.
        if (mayShow && activity_ == kActivityIdle && !noCard_ && pages_.current() != kPageDialup)
            OpenPage(kPageDialup);
        // The card's modem may have come back under another name: look again,
        // and the user opens the page once more.
        else if (!mayShow && !parts_.card->RefindCard()) RequestClose();
        if (then) then();
    });
}

void CMainDlg::OpenHistoryChooser() {
    // Neither the card nor the connection is asked about, unlike in the openers above: the lists
    // can be read without either.
    if (activity_ != kActivityIdle || pages_.current() == kPageHistoryChooser) return;
    OpenPage(kPageHistoryChooser);
}

void CMainDlg::GoHome() {
    if (activity_ != kActivityIdle) return;
    pages_.HideCurrent();
    skin_->SetVisible(QStringLiteral("back3_s"), false);
    ShowHome(true);
    pages_.SetCurrent(kPageHome);
}

void CMainDlg::Forward(int page, UINT msg, const std::any& request) {
    // Dropped without a word when the line is in use. RemoteDial therefore looks at the current
    // page afterwards to learn whether its number got through.
    if (connected() || activity_ != kActivityIdle || noCard_) return;
    // When the page is already open the opener returns early, and the event below still reaches
    // it.
    if (page == kPageSmsSend) OpenSmsSend();
    else OpenCall();
    // Delivered at once, as the page just opened shows it.
    SendEvent(pages_.HandleOf(page), msg, request);
}

// ---------------------------------------------------------------- calls


void CMainDlg::OnRing(const RingEvent& ring) {
    // A ring read just before the card was pulled has no call behind it.
    if (activity_ == kActivityAnsweredCall || noCard_) return;
    if (ring_.QuietAfterMissed()) return;
    // A notice tells of the call; without one the window comes forward.
    const bool told = notifier_.WillTell();
    // Whether a notice will be given is settled once, before the window moves: asking again after
    // Restore could give another answer, as the window may then be in front.
    if (!told) Restore();
    if (pages_.current() != kPageHome) {
        pages_.HideCurrent();
        skin_->SetVisible(QStringLiteral("back3_s"), false);
        ShowHome(true);
        pages_.SetCurrent(kPageHome);
    }
    // ring_ keeps track of the repeated RINGs of one call and says which steps this one calls for.
    // The name lookup started here finishes later and comes back as UM_CALLER_NAME.
    const auto steps = ring_.OnRing(ring.callerNumber);
    if (steps.lookUpName) names_.Start(handle(), ring_.callerNumber());
    if (steps.ringing) SetActivity(kActivityRinging);
    // The card names the caller on the line after the RING: a notice told on
    // the RING itself would call every caller unknown. It waits for that
    // line, or for the next RING of a card that sends none.
    const bool named = ring.callerIdLine || !ring.callerNumber.empty();
    if (steps.startSound) {
        const bool playing = parts_.settings && parts_.sound->Play(parts_.settings->ring_path, true);
        ring_.SoundStarted(playing);
        // Example: the first RING has no number and no caller line, so the sound starts and the
        // notice waits. The next report, with a number or without, takes the branch below and
        // releases it. A caller line with an empty number counts as named, because nothing better
        // will follow.
        noticeAfterCallerId_ = told && !named;
        noticeAfterName_ = false;
        if (told && named) TellRingOnceNamed();
    } else if (noticeAfterCallerId_ && ring_.ringStarted()) {
        noticeAfterCallerId_ = false;
        TellRingOnceNamed();
    }
    if (steps.showHome) ShowHome(true);
}

void CMainDlg::OnCallerName(const CallerNameEvent& found) {
    // A name is used only if both names_ and ring_ accept it, so a late result cannot label
    // another call.
    if (!names_.Take(found) || !ring_.NameFound(found.number, found.name)) return;
    if (ring_.ringStarted() && skin_->IsVisible(QStringLiteral("PHONE")))
        skin_->SetLabelText(QStringLiteral("NAME"), q(found.name));
    TellWaitingRing();
}

// With a lookup still pending the notice waits for the name, but no longer than ringNoticeWait_.
// The name or the timer, whichever comes first, ends in TellWaitingRing.
void CMainDlg::TellRingOnceNamed() {
    noticeAfterName_ = names_.Pending();
    if (noticeAfterName_) ringNoticeWait_.start();
    else notifier_.OnRing(ring_.callerName(), ring_.callerNumber());
}

void CMainDlg::TellWaitingRing() {
    if (!noticeAfterName_) return;
    // Cleared before telling, so the name and the timer cannot both give the notice. A call that
    // stopped ringing during the wait gets none.
    noticeAfterName_ = false;
    ringNoticeWait_.stop();
    if (ring_.ringStarted()) notifier_.OnRing(ring_.callerName(), ring_.callerNumber());
}

// Takes number and name from ring_, so it has to run before ClearCaller. The ticket goes to the
// page of an answered call along with the caller.
RowTicket CMainDlg::RecordCall(bool answered) {
    return store_.RecordCall(answered, ring_.callerNumber(), ring_.callerName(), callTimeNow());
}

void CMainDlg::StopRingSound() {
    if (ring_.EndRinging()) parts_.sound->StopAll();
}

void CMainDlg::Answer() {
    if (connected() || activity_ != kActivityRinging || noCard_) return;
    ShowHome(false);
    skin_->SetVisible(QStringLiteral("back3_s"), true);
    pages_.HideCurrent();
    pages_.Show(kPageIncomingCall);
    // RecordCall runs while the event is being put together, and both read the caller from ring_;
    // ClearCaller must stay below. The event is delivered at once, so the page has the caller
    // before the activity changes.
    SendEvent(pages_.HandleOf(kPageIncomingCall), UM_ANSWER,
              CallerPair{ring_.callerName(), ring_.callerNumber(), RecordCall(true)});
    StopRingSound();
    ring_.ClearCaller();
    SetActivity(kActivityAnsweredCall);
    testhooks::Event("page 5");
}

// Calls in progress belong to their pages, which get the hang-up as a posted message. A ringing
// call has no page yet and is turned down here. While online or without a card nothing happens.
void CMainDlg::HangUp() {
    if (connected() || noCard_) return;
    switch (activity_) {
    case kActivityOutgoingCall:
        PostMessage(pages_.HandleOf(kPageCall), UM_HANGUP);
        break;
    case kActivityAnsweredCall:
        PostMessage(pages_.HandleOf(kPageIncomingCall), UM_HANGUP);
        break;
    case kActivityRinging:
        RejectRingingCall();
        break;
    default:
        break;
    }
}

void CMainDlg::RejectRingingCall() {
    parts_.card->RejectCall();
    SetActivity(kActivityIdle);
    ShowCaller({}, {}, false);
    // A rejected call is stored as unanswered, the same as a missed one, but without a notice or
    // the text left on the display.
    RecordCall(false);
    StopRingSound();
    ring_.ClearCaller();
    ring_.RestartGrace();
}

void CMainDlg::OnMissedCall() {
    ShowCaller({}, {}, false);
    SetActivity(kActivityIdle);
    RecordCall(false);
    notifier_.OnMissedCall(ring_.callerName(), ring_.callerNumber());
    StopRingSound();
    // The "no answer" text takes the place of the name, next to the number. This needs the caller
    // still in ring_, and missedShown_ has to follow, since ShowCaller clears it.
    ShowCaller(ring_.callerNumber(), tr(kNoAnswer).toStdString(), true);
    missedShown_ = true;
    ring_.ClearCaller();
    // OnRing asks for this quiet time through QuietAfterMissed, and a RING that falls into it is
    // ignored altogether.
    ring_.StartMissedQuiet();
}

// ---------------------------------------------------------------- notices

void CMainDlg::OnNewMessage() {
    SetMessagesWaiting(messagesWaiting_ + 1);
    skin_->SetVisible(QStringLiteral("SMS_GET"), true);
    if (parts_.settings) parts_.sound->Play(parts_.settings->sms_path, false);
    // With the read page open, the page fetches the message itself and the window comes forward; a
    // notice would tell the user nothing more.
    if (pages_.current() == kPageSmsRead) {
        Restore();
        PostMessage(pages_.HandleOf(kPageSmsRead), UM_NEW_SMS);
        return;
    }
    if (!notifier_.WillTell()) {
        Restore();
        return;
    }
    // Read now, unseen, so the notice can say who wrote and what; the
    // message then waits in the received messages.
    if (!backgroundRead_ && !connected() && activity_ == kActivityIdle && !noCard_ && pages_.Get(kPageSmsRead)) {
        // Set before the read is sent, because the page handles it at once and its reports are
        // judged by this flag. OnMessageArrived clears it with the message in hand, OnActivity
        // when the read ends without one.
        backgroundRead_ = true;
        pages_.Get(kPageSmsRead)->Prepare();
        SendMessage(pages_.HandleOf(kPageSmsRead), UM_SMS_READ_SHOW);
        return;
    }
    // Reached when the line is busy or the card away: the notice can give only the count. A
    // message that comes during a background read adds to the count and gets no notice of its own
    // here.
    if (!backgroundRead_) notifier_.OnNewMessage(messagesWaiting_);
}

void CMainDlg::OnMessageArrived(const MessagePair& message) {
    // A message the user reads on the page takes this way too and needs no notice.
    if (!backgroundRead_) return;
    backgroundRead_ = false;
    // Named on the store's worker: a locked phone book holds up only the
    // notice, and a broken one must not end the program over it.
    StoreWorker().Run([back = back_, store = store_, message, this] {
        // The job works on its own copies of the store and the message. The result goes back
        // through Post, so notifier_ is not used from the worker.
        std::string name = store.SenderName(message.number);
        back->Post([this, name = std::move(name), message] { notifier_.OnMessageRead(name, message.number, message.text); });
    });
}

void CMainDlg::OnNoticeAction(const DesktopNotice& notice, NoticeAction action) {
    // The window comes forward whatever the action. The reply or call itself goes through Forward,
    // which drops it when a call, a connection or a missing card stands in the way.
    Restore();
    raise();
    activateWindow();
    switch (action) {
    case NoticeAction::Reply:
        Forward(kPageSmsSend, UM_SMS_COMPOSE, MessagePair{notice.number, {}});
        break;
    case NoticeAction::CallBack:
        Forward(kPageCall, UM_HISTORY_CALL, NumberRequest{notice.number});
        break;
    case NoticeAction::View:
        if (notice.subject == NoticeSubject::Message) ShowHistory(kListReceivedMessages);
        else if (notice.subject == NoticeSubject::MessagesWaiting) OpenSmsRead();
        else if (notice.subject == NoticeSubject::MissedCall) ShowHistory(kListMissedCalls);
        else if (notice.subject == NoticeSubject::Allowance) ShowHistory(kListDataSessions);
        break;
    }
}

// ---------------------------------------------------------------- windows

WindowAnchors CMainDlg::BackAnchors() const {
    const QRect back = skin_->ObjectRect(QStringLiteral("BACK"));
    // QRect's right() is the last column inside: for left 10 and width 100 it gives 109, so the 1
    // added makes the anchor 110, just beside the button.
    return {skin_->mapToGlobal(QPoint(back.right() + 1, back.top())), skin_->mapToGlobal(back.topLeft()),
            back.height()};
}

void CMainDlg::ShowHistory(int list) {
    // While something runs no list opens or changes. The same list asked for again is shown as it
    // is; another one replaces it, so there is one list at a time.
    if (activity_ != kActivityIdle) return;
    if (currentHistory_ != kNoHistoryList) {
        if (currentHistory_ == list) {
            historyList_->show();
            historyShown_ = true;
            return;
        }
        DestroyHistoryList();
    }
    if (list < 1 || list > 6) return;
    historyList_ = parts_.windows->CreateHistoryList(list, handle(), BackAnchors());
    if (!historyList_) return;
    KeepAboveMain(*historyList_);
    historyList_->show();
    // Noted only once the list exists; if the factory gives none, kNoHistoryList stays and the
    // next request tries again.
    currentHistory_ = list;
    historyShown_ = true;
    testhooks::Event("history " + std::to_string(list));
}

void CMainDlg::DestroyHistoryList() {
    historyList_.reset();
    currentHistory_ = kNoHistoryList;
    historyShown_ = false;
}

void CMainDlg::OpenPhoneBook() {
    // One phone book at a time. UM_BOOK_CLOSED empties the pointer, and only then can a new one be
    // opened.
    if (phoneBook_) return;
    phoneBook_ = parts_.windows->CreatePhoneBook(handle(), BackAnchors());
    if (!phoneBook_) return;
    KeepAboveMain(*phoneBook_);
    phoneBook_->show();
}

void CMainDlg::KeepAboveMain(QWidget& window) {
    // A window of the main window's stays above it, also when the main
    // window is always on top: window managers keep a dialog above the
    // window it is transient for. It keeps the place it chose.
    const QPoint at = window.pos();
    // The type bits are replaced by Dialog and the other flags kept. Changing the parent hides the
    // window and loses its place, so callers show it afterwards and the position is put back here.
    window.setParent(this, (window.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    window.move(at);
}

void CMainDlg::ChangeVolume(int step) {
    if (activity_ != kActivityOutgoingCall && activity_ != kActivityAnsweredCall &&
        activity_ != kActivityIdle)
        return;
    // Five steps, 0 to 4: one more from 4 stays at 4. Ringing, dialling and messages leave the
    // volume alone.
    volume_ = std::clamp(volume_ + step, 0, 4);
    parts_.card->SetVolume(volume_);
}

SheetValues CMainDlg::CurrentSheetValues() const {
    // Needs settings to be there; OpenSettings checks that first. The values below are matched to
    // SheetValues by position, so a field added or moved there must be changed here as well: two
    // neighbouring strings or flags swapped would still compile.
    const Settings& s = *parts_.settings;
    return {s.skin_path,      s.ring_path,            s.sms_path,    s.MinSignalVar,
            s.CheckSignalVar, s.DesktopNotifications, s.AlwaysOnTop, s.usage};
}

void CMainDlg::StoreSheetValues(const SheetValues& v) {
    Settings& s = *parts_.settings;
    s.skin_path = v.skin;
    s.ring_path = v.ring;
    s.sms_path = v.sms;
    s.MinSignalVar = v.minSignal;
    s.CheckSignalVar = v.checkCount;
    s.DesktopNotifications = v.notifications;
    s.usage = v.usage;
    s.AlwaysOnTop = v.onTop;
    // Takes effect before the save, so the choice holds for this run even if the file cannot be
    // written.
    ApplyStaysOnTop();
    if (!SaveSettings(parts_.settingsFile, s)) ui::MessageBox(this, tr(kSaveFailed));
}

void CMainDlg::OpenSettings() {
    if (!parts_.settings) return;
    SheetValues chosen = CurrentSheetValues();
    const auto takeOver = [this](const SheetValues& v) { StoreSheetValues(v); };
    if (!parts_.windows->RunSettingsSheet(chosen, *parts_.sound, takeOver, this)) return;
    // Apply may already have taken some of them over.
    const SheetValues now = CurrentSheetValues();
    // Compared with the settings as they are now, not as they were when the sheet opened. If Apply
    // stored everything and OK changed nothing more, both tests are false and nothing is written
    // twice.
    if (chosen.skin != now.skin) ui::MessageBox(this, tr(kSkinNextStart), QMessageBox::Information);
    if (chosen != now) StoreSheetValues(chosen);
}

void CMainDlg::ToggleSpeedWindow() {
    CSpeedWindowLink* speed = SpeedWindow();
    if (!speed) return;
    // The window is made hidden, and OnNetState sets the flag back to hidden when the connection
    // ends, so the first toggle after either shows it.
    speedHidden_ = !speedHidden_;
    speed->Widget()->setVisible(!speedHidden_);
}

void CMainDlg::OnNetState() {
    // The state is asked for, not taken from the message, so a late message still leads to the
    // display that fits now.
    const bool online = connected();
    if (online) {
        if (CSpeedWindowLink* speed = SpeedWindow()) speed->ClearGraph();
    } else {
        if (speed_) speed_->Widget()->hide();
        speedHidden_ = true;
    }
    skin_->SetVisible(QStringLiteral("CONNECT"), online);
    UpdateTrayTip();
    UpdateSleepBusy();
    // Each waiting request is answered by the change it asked for. A connect that never gets
    // online is answered by OnActivity when the dial ends.
    if (remoteVerb_ == RemoteVerb::Disconnect && !online)
        AnswerPendingRemote({0, tr(kDisconnected).toStdString()});
    if (remoteVerb_ == RemoteVerb::Connect && online) EndRemoteConnect();
}

void CMainDlg::OnSignalTimer() {
    // One poll at a time, and none while the card has other work. A tick that falls in such a
    // moment is skipped; the timer brings the next one.
    if (connected() || activity_ != kActivityIdle || noCard_ || ending_ || pollRunning_) return;
    pollRunning_ = true;
    pollNumber_ = parts_.card->StartSignalPoll(handle());
    signalPollLimit_.start();
}

void CMainDlg::OnSignalPolled(WPARAM poll) {
    // The number tells the polls apart: if poll 7 was given up and poll 8 is running, the late
    // answer to 7 does not match and leaves 8 and its time limit untouched.
    if (!pollRunning_ || poll != pollNumber_) return;  // one given up on
    pollRunning_ = false;
    signalPollLimit_.stop();
    const CardLink::SignalPoll result = parts_.card->SignalPollResult();
    // Without a reading the old bars stay. pollRunning_ is already cleared, so the next tick asks
    // again.
    if (result.outcome != CardLink::SignalPoll::Reading || ending_) return;
    lastSignal_ = result.reading;
    ui::ShowSignalMeter(*skin_, SignalBars(result.reading), true);
    UpdateTrayTip();
}

void CMainDlg::OnSignalPollOverran() {
    if (!pollRunning_) return;
    pollRunning_ = false;
    // A card that does not answer in time is treated as pulled. The failure is posted and so takes
    // the same way through HandleMessage as one reported from elsewhere.
    parts_.card->AbandonSignalPoll();
    PostMessage(handle(), UM_PORT_FAILED);
}

// ---------------------------------------------------------------- commands

void CMainDlg::ClearMissedCall() {
    // The missed call was seen; it stays in the missed-calls list.
    if (missedShown_) ShowCaller({}, {}, false);
}

void CMainDlg::OnSkinClick(const QString& objectName) {
    ClearMissedCall();
    // The skin's own title buttons stand in for the frame this window lacks.
    if (objectName == QLatin1String("WIN_MIN")) {
        // With a tray icon the minimise button hides the window altogether; without one it becomes
        // an ordinary minimised window that the desktop can bring back.
        if (InTray()) OnMinimised();
        else showMinimized();
        return;
    }
    if (objectName == QLatin1String("WIN_EXIT")) {
        OnCommand(kCmdExit);
        return;
    }
    const QString command = ui::SkinCommandFor(objectName);
    if (command == QLatin1String("SMS_GET")) OpenSmsRead();
    else if (command == QLatin1String("SMS_SEND")) OpenSmsSend();
    else if (command == QLatin1String("PHONE_CALL")) OpenCall();
    else if (command == QLatin1String("NET")) OpenDialup();
    else if (command == QLatin1String("PHONE_RECEPT")) Answer();
    else if (command == QLatin1String("PHONE_HANGUP")) HangUp();
    else if (command == QLatin1String("M_OPEN") || command == QLatin1String("M_CLOSE")) GoHome();
    else if (command == QLatin1String("BOOK")) OpenPhoneBook();
    else if (command == QLatin1String("SETUP")) OpenHistoryChooser();
    else if (command == QLatin1String("help")) parts_.windows->OpenHelp(this);
    else if (command == QLatin1String("v_up")) VolumeUp();
    else if (command == QLatin1String("v_down")) VolumeDown();
    else if (command == QLatin1String("option")) OpenSettings();
}

void CMainDlg::OnCommand(unsigned command) {
    ClearMissedCall();
    switch (command) {
    case kCmdSendSms: Restore(); OpenSmsSend(); break;
    case kCmdReadSms: Restore(); OpenSmsRead(); break;
    case kCmdCall: Restore(); OpenCall(); break;
    case kCmdHangUp: HangUp(); break;
    case kCmdDialUp: Restore(); OpenDialup(); break;
    case kCmdDisconnect:
        // Stricter than the other entries, as there must be a connection to end. The page is asked
        // to open first, and the posted message reaches it after this command is done.
        if (activity_ == kActivityIdle && !noCard_ && connected()) {
            OpenDialup();
            PostMessage(pages_.HandleOf(kPageDialup), UM_DISCONNECT);
        }
        break;
    case kCmdPhoneBook: Restore(); OpenPhoneBook(); break;
    case kCmdHistory: Restore(); OpenHistoryChooser(); break;
    case kCmdConversations: OpenConversations(); break;
    case kCmdSpeedWindow: ToggleSpeedWindow(); break;
    case kCmdSystemAbout:
    case kCmdAbout: parts_.windows->RunAbout(this); break;
    case kCmdHelp: parts_.windows->OpenHelp(this); break;
    default:
        if (IsSimulateCommand(command) && parts_.simulation) parts_.simulation->Run(command);
        break;
    case kCmdExit:
        // Posted, as a close request is: the menu has gone before it runs.
        QMetaObject::invokeMethod(this, &CMainDlg::RequestClose, Qt::QueuedConnection);
        break;
    }
}

void CMainDlg::OnTray(LPARAM mouseMessage) {
    // During a dial the icon does not react, neither with its menu nor by hiding the window.
    if (activity_ == kActivityDialup) return;
    if (mouseMessage == kTrayRightButtonDown) {
        RunMenu(QCursor::pos());
        return;
    }
    if (mouseMessage != kTrayLeftButtonDown) return;
    if (hidden_) {
        ShowWhereItWas();
        raise();
        activateWindow();
        if (phoneBook_) phoneBook_->show();
        hidden_ = false;
    } else {
        HideToTray();
        hidden_ = true;
    }
    if (currentHistory_ != kNoHistoryList && historyList_) {
        historyShown_ = !historyShown_;
        historyList_->setVisible(historyShown_);
    }
}

void CMainDlg::RunMenu(QPoint at) {
    const std::vector<TrayMenuItem> extra =
        parts_.simulation ? parts_.simulation->MenuItems() : std::vector<TrayMenuItem>{};
    OnCommand(RunTrayMenu(connected(), !speedHidden_, at, this, extra));
}

void CMainDlg::contextMenuEvent(QContextMenuEvent* event) {
    // The menu on the window itself exists only with a simulation; otherwise the event keeps its
    // default handling.
    if (!parts_.simulation || ending_) return;
    event->accept();
    RunMenu(event->globalPos());
}

void CMainDlg::OnMinimised() {
    // Hiding to the tray is only safe where there is a tray to come back from.
    if (!InTray()) return;
    // May be called for a window that is hidden already, as changeEvent queues it. Hiding twice
    // would overwrite the position noted the first time.
    if (!hidden_) {
        if (phoneBook_) phoneBook_->hide();
        HideToTray();
        hidden_ = true;
    }
    if (historyShown_ && historyList_) {
        historyList_->hide();
        historyShown_ = false;
    }
}

void CMainDlg::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Queued, so the window is not hidden in the middle of its own state change.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QMetaObject::invokeMethod(this, &CMainDlg::OnMinimised, Qt::QueuedConnection);
}

void CMainDlg::closeEvent(QCloseEvent* event) {
    // End sets ending_ and then calls close(), which is the one close accepted here. Any other is
    // ignored and turned into a request: one from the desktop goes through OnSystemClose, one from
    // the program straight to RequestClose.
    if (ending_) {
        event->accept();
        return;
    }
    event->ignore();
    if (event->spontaneous()) OnSystemClose();
    else RequestClose();
}

void CMainDlg::OnSystemClose() {
    // The program lives in the tray and is ended from its menu; without a
    // tray icon the desktop's close is the only way out.
    if (!InTray()) RequestClose();
}

// ---------------------------------------------------------------- ending

void CMainDlg::RequestClose() {
    if (ending_) return;
    RunCloseSequence();
}

void CMainDlg::RunCloseSequence() {
    // The dial-up page may refuse while it is dialling. It is asked before anything is stopped, so
    // a refusal leaves the program running as it was.
    if (activity_ == kActivityDialup &&
        SendMessage(pages_.HandleOf(kPageDialup), UM_CLOSE_WHILE_DIALLING) != kCloseMayGoOn)
        return;
    signalTimer_.stop();
    signalPollLimit_.stop();
    TearDownWindows();
    if (activity_ == kActivityAnsweredCall) {
        // Sent, where HangUp posts: a posted hang-up would arrive after the port is closed and the
        // program is ending.
        SendMessage(pages_.HandleOf(kPageIncomingCall), UM_HANGUP);
        SetActivity(kActivityIdle);
    }
    if (activity_ == kActivityOutgoingCall) {
        SendMessage(pages_.HandleOf(kPageCall), UM_HANGUP);
        SetActivity(kActivityIdle);
    }
    if (connected()) {
        // With a connection up the dial-up page is told to hang up quietly, and the port is left
        // alone; ClosePort is for the case without one.
        SendMessage(pages_.HandleOf(kPageDialup), UM_QUIET_HANGUP);
    } else {
        parts_.card->ClosePort();
    }
    End(0);
}

void CMainDlg::OnPortFailed() {
    if (watching_) return;  // one notice a pull, whoever else reports it
    watching_ = true;
    testhooks::Event("card lost");
    signalTimer_.stop();
    signalPollLimit_.stop();
    // An answer to the poll under way is ignored from here on, and polling can begin afresh once
    // the card is back.
    pollRunning_ = false;
    if (!noCard_) parts_.card->StopMonitor();
    // A call or send still waiting on the card ends with its failure text;
    // a data session is pppd's, which sees the hang-up itself.
    parts_.card->ClosePort();
    // No card, no reading: the last one would go on showing full bars.
    lastSignal_ = -1;
    ui::ShowSignalMeter(*skin_, 0, true);
    if (activity_ == kActivityRinging) {
        // The caller is gone with the card: a missed call.
        RecordCall(false);
        StopRingSound();
        ring_.ClearCaller();
    }
    // Set before EnterNoCard, which shows this text on the home screen and sets the activity to
    // idle. By then a ringing call has been recorded and its caller cleared.
    statusText_ = tr(kPortLost).toStdString();
    notifier_.OnCardLost();
    pages_.HideCurrent();
    skin_->SetVisible(QStringLiteral("back3_s"), false);
    EnterNoCard();
    UpdateTrayTip();
    parts_.card->WatchForCard(handle());
}

void CMainDlg::OnCardBack() {
    if (!watching_) return;
    parts_.card->StopWatchingForCard();
    // While this flag is set OnPortFailed does nothing, so it has to be down before cardReturn_
    // tries the card. If that fails the watch starts over, without a second notice to the user.
    watching_ = false;
    testhooks::Event("card back");
    // Not opened yet (another program holds it, the rights not set yet): watched for again.
    if (!cardReturn_ || !cardReturn_()) {
        watching_ = true;
        parts_.card->WatchForCard(handle());
    }
}

void CMainDlg::TearDownWindows() {
    phoneBook_.reset();
    conversations_.reset();
    historyList_.reset();
    speed_.reset();
    // After a lost card the monitor is stopped already and the watch is what runs; the two flags
    // tell which of them has to end.
    if (!noCard_) parts_.card->StopMonitor();
    if (watching_) parts_.card->StopWatchingForCard();
}

void CMainDlg::End(int result) {
    // Set first: it lets closeEvent accept the close below and makes HandleMessage drop what still
    // arrives. A waiting remote request gets its answer before the window goes, and Ended is
    // emitted last.
    ending_ = true;
    AnswerPendingRemote({1, tr("程序已退出").toStdString()});
    if (tray_) tray_->Remove();
    testhooks::Event("ended " + std::to_string(result));
    close();
    emit Ended(result);
}

// ---------------------------------------------------------------- remote

void CMainDlg::UpdateTrayTip() {
    if (!tray_) return;
    // A negative reading means there is none, as after a lost card. It is handed on as -1 and not
    // as 0 bars, so the tip can tell the two apart.
    const TrayTipState state{lastSignal_ < 0 ? -1 : SignalBars(lastSignal_), !noCard_, statusText_, connected(),
                             unread_};
    tray_->SetToolTip(TrayTip(state));
}

// Handed to the notifier as its test. A window that is visible but not the active one does not
// count as being in front.
bool CMainDlg::InFront() const { return isVisible() && !isMinimized() && !hidden_ && isActiveWindow(); }

void CMainDlg::SetMessagesWaiting(std::intptr_t count) {
    // -1 becomes 0 and 5000 becomes 1000, so the value fits an int whatever was reported.
    messagesWaiting_ = static_cast<int>(std::clamp<std::intptr_t>(count, 0, 1000));
}

RemoteStatus CMainDlg::StatusForRemote() const {
    RemoteStatus status;
    // During start-up the card is reported as not usable, with "starting" as the reason, whatever
    // activity_ says.
    status.cardUsable = !noCard_ && !deferring_;
    status.cardProblem = deferring_ ? tr("正在启动").toStdString() : statusText_;
    status.signal = lastSignal_;
    status.activity = deferring_ ? kActivityStartupCount : activity_;
    status.connected = connected();
    status.messagesWaiting = messagesWaiting_;
    status.unread = unread_;
    return status;
}

void CMainDlg::OnRemoteRequest(const RemoteRequest& request, RemoteAnswer answer) {
    // The status is given at any time, also during start-up or while another request waits. The
    // other verbs have to pass RemoteRefusal first.
    if (request.verb == RemoteVerb::Status) {
        answer({0, FormatStatus(StatusForRemote())});
        return;
    }
    if (const std::optional<std::string> why = RemoteRefusal(request.verb)) {
        answer({1, *why});
        return;
    }
    switch (request.verb) {
    case RemoteVerb::SendSms: RemoteSendSms(request, std::move(answer)); break;
    case RemoteVerb::Dial: RemoteDial(request.number, answer); break;
    case RemoteVerb::Connect: RemoteConnect(answer); break;
    case RemoteVerb::Disconnect: RemoteDisconnect(std::move(answer)); break;
    default: answer({1, {}}); break;  // "show" is the watcher's own
    }
}

// The idle rules of the user's own requests, with a word for each refusal.
std::optional<std::string> CMainDlg::RemoteRefusal(RemoteVerb verb) const {
    if (deferring_) return tr("程序正在启动，请稍后再试").toStdString();
    if (ending_) return tr("程序正在退出").toStdString();
    if (noCard_) return statusText_.empty() ? tr("卡不能使用").toStdString() : statusText_;
    // A second request is refused, not queued, while an earlier one waits for its answer: there is
    // one remoteAnswer_, and overwriting it would leave the first caller without a reply.
    if (remoteAnswer_) return tr(kRemoteBusy).toStdString();
    // Disconnecting needs a connection and the other verbs need none; each case has its own text.
    // The idle test comes last, so the more exact reasons go first.
    if (verb == RemoteVerb::Disconnect) {
        if (!connected()) return tr("没有连接网络").toStdString();
    } else if (verb == RemoteVerb::Connect) {
        if (connected()) return tr("网络已经连接").toStdString();
    } else if (connected()) {
        return tr(kBusyOnline).toStdString();
    }
    if (activity_ != kActivityIdle) return tr(kRemoteBusy).toStdString();
    return std::nullopt;
}

void CMainDlg::RemoteSendSms(const RemoteRequest& request, RemoteAnswer answer) {
    auto* page = dynamic_cast<CSmsSendRemote*>(pages_.Get(kPageSmsSend));
    if (!page) {
        answer({1, tr("短信页不可用").toStdString()});
        return;
    }
    // Composing below would overwrite what the user has typed, so the request gives way to the
    // draft.
    if (page->HoldsDraft()) {
        answer({1, tr("短信页上有尚未发送的短信，请先在程序中发送或清除").toStdString()});
        return;
    }
    OpenSmsSend();
    // The opener returns nothing, so the current page shows whether it worked. A page that was
    // open already passes as well.
    if (pages_.current() != kPageSmsSend) {
        answer({1, tr(kRemoteBusy).toStdString()});
        return;
    }
    const HWND target = pages_.HandleOf(kPageSmsSend);
    SendEvent(target, UM_SMS_COMPOSE, MessagePair{request.number, request.text});
    if (!page->PressSend()) {
        // Read before the page is cleared, since the empty message sent next may change the status
        // line.
        const std::string why = page->StatusLine();
        // What did not go is no draft of the user's.
        SendEvent(target, UM_SMS_COMPOSE, MessagePair{});
        answer({1, why.empty() ? tr("短信没有发送").toStdString() : why});
        return;
    }
    // The message is on its way. The answer is kept until OnActivity reports the end of the send
    // and calls EndRemoteSend.
    remoteVerb_ = RemoteVerb::SendSms;
    remoteAnswer_ = std::move(answer);
}

void CMainDlg::EndRemoteSend() {
    const auto* page = dynamic_cast<const CSmsSendRemote*>(pages_.Get(kPageSmsSend));
    if (!page) return;
    AnswerPendingRemote({page->LastSendSucceeded() ? 0 : 1, page->StatusLine()});
}

void CMainDlg::RemoteDial(const std::string& number, const RemoteAnswer& answer) {
    // The user presses "拨打" there.
    Restore();
    raise();
    activateWindow();
    Forward(kPageCall, UM_CALL_TO, CallRequest{number.substr(0, kRemoteNumberMax)});
    // Forward does not report a refusal, so the page on show decides the answer. Success means
    // only that the number is filled in, not that a call was made.
    if (pages_.current() != kPageCall) {
        answer({1, tr(kRemoteBusy).toStdString()});
        return;
    }
    answer({0, tr("号码 %1 已填入拨号页，请在程序中按“拨打”").arg(QString::fromStdString(number)).toStdString()});
}

void CMainDlg::RemoteConnect(const RemoteAnswer& answer) {
    if (!dynamic_cast<CDialupRemote*>(pages_.Get(kPageDialup))) {
        answer({1, tr("拨号连接还不能使用").toStdString()});
        return;
    }
    // The answer is captured by value, because the page may reply to OnShow after this method has
    // returned.
    OpenDialup([this, answer] {
        if (pages_.current() != kPageDialup) {
            answer({1, tr("拨号连接还不能使用").toStdString()});
            return;
        }
        remoteVerb_ = RemoteVerb::Connect;
        remoteAnswer_ = answer;
        // Pressed once this request's handler is done: the dial's question and
        // its prompt never run inside it.
        QMetaObject::invokeMethod(this, &CMainDlg::PressRemoteDial, Qt::QueuedConnection);
    });
}

void CMainDlg::PressRemoteDial() {
    auto* dial = dynamic_cast<CDialupRemote*>(pages_.Get(kPageDialup));
    // The call was queued, and the request may be over by now, answered by End for example.
    // Without this test a dial would start that nobody waits for.
    if (!dial || remoteVerb_ != RemoteVerb::Connect) return;
    dial->PressDial();
    // Not started, or over already; else its outcome answers.
    if (!dial->Dialling()) EndRemoteConnect();
}

void CMainDlg::EndRemoteConnect() {
    const auto* dial = dynamic_cast<const CDialupRemote*>(pages_.Get(kPageDialup));
    AnswerPendingRemote({connected() ? 0 : 1, dial ? dial->StatusLine() : std::string()});
}

void CMainDlg::RemoteDisconnect(RemoteAnswer answer) {
    OpenDialup([this, answer = std::move(answer)] {
        if (pages_.current() != kPageDialup) {
            answer({1, tr("拨号连接还不能使用").toStdString()});
            return;
        }
        // Both are set before the message is sent, so a state change that arrives while the page
        // handles it already finds the request to answer.
        remoteVerb_ = RemoteVerb::Disconnect;
        remoteAnswer_ = answer;
        // A hang-up under way answers through UM_NET_STATE once the line is down.
        if (SendMessage(pages_.HandleOf(kPageDialup), UM_DISCONNECT) != 0) return;
        AnswerPendingRemote(
            {connected() ? 1 : 0, (connected() ? tr("没有断开连接") : tr(kDisconnected)).toStdString()});
    });
}

void CMainDlg::AnswerPendingRemote(const RemoteReply& reply) {
    if (!remoteAnswer_) return;
    // Moved out and cleared before it is called: the callback may lead to a new request, which
    // must find the place free, and a second call for the same request does nothing. The explicit
    // null is needed because a moved-from function need not be empty.
    const RemoteAnswer answer = std::move(remoteAnswer_);
    remoteAnswer_ = nullptr;
    remoteVerb_ = RemoteVerb::Status;
    answer(reply);
}

} // namespace nb
