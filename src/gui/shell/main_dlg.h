#pragma once
// The program's one top-level window and its hub: it hosts the pages inside
// the skin, keeps the activity state, routes every report and request, and
// follows incoming calls. Decisions live in plain member functions driven by
// messages and skin clicks; the skin only shows their results.
#include "gui/shell/qt_dispatcher.h"
#include "gui/shell/way_back.h"
#include "core/hub/caller_name_lookup.h"
#include "core/hub/caller_pair.h"
#include "core/card/card_link.h"
#include "core/remote/desktop_notifier.h"
#include "gui/shell/hub_windows.h"
#include "core/message_events.h"
#include "core/store/message_store.h"
#include "gui/pages/page_host.h"
#include "core/remote/remote_command.h"
#include "core/remote/remote_status.h"
#include "core/hub/ring_tracker.h"
#include "core/settings/settings_store.h"
#include "gui/shell/sleep_watch.h"
#include "gui/skin/skin_view.h"
#include "gui/shell/simulate_menu.h"
#include "core/settings/sound_out.h"
#include "core/store/message_pair.h"

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nb {

class CMainDlg final : public QWidget, public MessageTarget, public RemoteDesk {
    Q_OBJECT
public:
    static constexpr int kSignalPollLimitMs = 10000;
    // How long a ring's notice waits for the caller's name before it tells
    // the number alone: a phone book held by another program gives up then.
    static constexpr int kRingNoticeWaitMs = 5000;
    struct Parts {
        std::unique_ptr<CardLink> card;
        std::unique_ptr<HubWindows> windows;
        std::unique_ptr<SoundOut> sound;
        CRingTracker::Clock clock;  // empty: the wall clock
        Settings* settings = nullptr;
        std::string settingsFile;
        std::unique_ptr<DesktopNoticeSink> notices;  // empty: no desktop notices
        std::unique_ptr<CardSimulation> simulation;  // --simulate only
        int signalPollLimitMs = kSignalPollLimitMs;
        int ringNoticeWaitMs = kRingNoticeWaitMs;
    };

    static constexpr int kSignalPollMs = 3000;
    static constexpr int kNoHistoryList = 7;
    static constexpr int kListReceivedMessages = 2;
    static constexpr int kListMissedCalls = 5;
    static constexpr int kListDataSessions = 6;

    explicit CMainDlg(Parts parts, QWidget* parent = nullptr);
    ~CMainDlg() override;

    HWND handle() const { return registration_.handle(); }
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT HandleEvent(UINT msg, const std::any& event) override;

    // --- start-up, in the order the start-up sequence calls them
    // Loads the main skin and applies "CDMA_MAIN"; a skin that cannot be
    // read leaves the plain form.
    void ApplyMainSkin(const QString& mainSkinFile, ui::SkinView::ImageCheck check = ui::SkinView::ImageCheck::Now);
    // Keeps the window above all others or not, as the settings say.
    void ApplyStaysOnTop();
    // Messages that arrive while start-up runs wait until it ends.
    void DeferMessages(bool defer);
    void SetStatusText(const std::string& text) { statusText_ = text; }
    void EnterNoCard();
    void LeaveNoCard();
    // Runs the start-up checks of a card that came back; true when the port
    // opened (the checks then either start the card or enter no-card).
    void SetCardReturn(std::function<bool()> checks) { cardReturn_ = std::move(checks); }
    void StartMessageCount();
    void ShowHomeScreen();
    void StartMonitor();
    void StartSignalPoll();
    bool AddTrayIcon();

    // --- what the skin and the tray menu ask for
    void OnSkinClick(const QString& objectName);
    void OnCommand(unsigned command);
    void OpenSmsSend();
    void OpenSmsRead();
    void OpenCall();
    // `then` once the page is shown or refused (at once, or when its entry has been checked).
    void OpenDialup(std::function<void()> then = {});
    void OpenHistoryChooser();
    void Answer();
    void HangUp();
    void GoHome();
    void OpenPhoneBook();
    // The conversations window, at the thread of `number` when one is given.
    void OpenConversations(const std::string& number = {});
    void VolumeUp() { ChangeVolume(+1); }
    void VolumeDown() { ChangeVolume(-1); }
    void OpenSettings();
    void ToggleSpeedWindow();
    // Made when first needed.
    CSpeedWindowLink* SpeedWindow();
    // A close request ("退出"): the close sequence.
    void RequestClose();
    // The desktop's close button or shortcut.
    void OnSystemClose();
    void OnSignalTimer();
    bool signalPollRunning() const { return pollRunning_; }
    bool callerNamePending() const { return names_.Pending(); }

    // --- requests from the command line (remote_command.h), under the
    // rules a user's request obeys
    void OnRemoteRequest(const RemoteRequest& request, RemoteAnswer answer) override;
    RemoteStatus StatusForRemote() const;

    // --- state, for the start-up sequence and tests
    int activity() const { return activity_; }
    int currentPage() const { return pages_.current(); }
    int volume() const { return volume_; }
    // The dial-up session's connection.
    bool connected() const;
    bool noCard() const { return noCard_; }
    bool watchingForCard() const { return watching_; }
    bool hiddenToTray() const { return hidden_; }
    bool phoneBookOpen() const { return phoneBook_ != nullptr; }
    int currentHistory() const { return currentHistory_; }
    bool historyShown() const { return historyShown_; }
    bool speedWindowHidden() const { return speedHidden_; }
    bool ending() const { return ending_; }
    int messagesWaiting() const { return messagesWaiting_; }
    // Received messages not shown yet, as last counted.
    int unread() const { return unread_; }
    // The active window in front: the skin already shows what happens.
    bool InFront() const;
    const std::string& statusText() const { return statusText_; }
    const CRingTracker& ring() const { return ring_; }
    ui::SkinView& skin() const { return *skin_; }
    const CPageHost& pages() const { return pages_; }
    QWidget* historyList() const { return historyList_.get(); }
    QWidget* phoneBook() const { return phoneBook_.get(); }
    CConversationsLink* conversations() const { return conversations_.get(); }

signals:
    // The window has ended: 0 after the close sequence.
    void Ended(int result);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Only with --simulate: the tray menu with the simulate items.
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void SetActivity(int state);
    // Before the desktop sleeps (true) and after it woke.
    void OnSleep(bool starting);
    void UpdateSleepBusy();
    void Restore();
    void HideToTray();
    void ShowWhereItWas();
    void ShowHome(bool show);
    void ShowRuimDisplay();
    void ShowCaller(const std::string& number, const std::string& name, bool phone);
    void OpenPage(int page);
    bool OpenerBlockedByConnection();
    void Forward(int page, UINT msg, const std::any& request);
    void OnActivity(const ActivityEvent& report);
    void OnRing(const RingEvent& ring);
    void OnCallerName(const CallerNameEvent& found);
    // The ring's notice, at once when the caller's name is known, else once
    // it has come or the wait for it is over.
    void TellRingOnceNamed();
    // The ring's notice that waited for the caller's name, with what is known now; once.
    void TellWaitingRing();
    void OnNewMessage();
    void OnMessageArrived(const MessagePair& message);
    void OnNoticeAction(const DesktopNotice& notice, NoticeAction action);
    void OnMissedCall();
    // The user acts again: "呼叫无应答！" has had its say.
    void ClearMissedCall();
    void RejectRingingCall();
    // The new row's key.
    RowTicket RecordCall(bool answered);
    void StopRingSound();
    void ShowHistory(int list);
    void DestroyHistoryList();
    void ChangeVolume(int step);
    void OnNetState();
    void OnTray(LPARAM mouseMessage);
    void RunMenu(QPoint at);
    void OnMinimised();
    bool InTray() const { return tray_ && tray_->IsAdded(); }
    // Signal, card and connection; where the unread count will go too.
    void UpdateTrayTip();
    void RunCloseSequence();
    void OnSignalPolled(WPARAM poll);
    void OnSignalPollOverran();
    void OnPortFailed();
    void OnCardBack();
    void TearDownWindows();
    void End(int result);
    WindowAnchors BackAnchors() const;
    void KeepAboveMain(QWidget& window);
    SheetValues CurrentSheetValues() const;
    void StoreSheetValues(const SheetValues& values);
    CDialupControl* Dialup() const;
    void SetMessagesWaiting(std::intptr_t count);
    // Counts the unread messages off the window's thread; the answer shows
    // the count on the message tile and the tray icon.
    void RefreshUnread();
    void ShowUnread(int count);
    // A reply from the conversations window, sent as a command-line request
    // is: through the send page, under the same rules.
    void SendFromConversation(const MessagePair& message);
    void OfferTileMenu();
    std::optional<std::string> RemoteRefusal(RemoteVerb verb) const;
    void RemoteSendSms(const RemoteRequest& request, RemoteAnswer answer);
    void EndRemoteSend();
    void RemoteDial(const std::string& number, const RemoteAnswer& answer);
    void RemoteConnect(const RemoteAnswer& answer);
    void PressRemoteDial();
    void EndRemoteConnect();
    void RemoteDisconnect(RemoteAnswer answer);
    void AnswerPendingRemote(const RemoteReply& reply);

    Parts parts_;
    ui::SkinView* skin_ = nullptr;
    CPageHost pages_;
    QPoint pageOrigin_;  // top-left of the skin's page frame
    CRingTracker ring_;
    CCallerNameLookup names_;
    CMessageStore store_;
    std::shared_ptr<WayBack> back_ = WayBackTo(this);  // answers of the store's worker
    bool noticeAfterName_ = false;      // the ring's notice waits for the caller's name
    bool noticeAfterCallerId_ = false;  // ... or for the line that gives the number
    QTimer ringNoticeWait_;             // for the name until then at most
    std::unique_ptr<QWidget> phoneBook_;
    std::unique_ptr<CConversationsLink> conversations_;
    std::unique_ptr<QWidget> historyList_;
    std::unique_ptr<CSpeedWindowLink> speed_;
    std::unique_ptr<TrayLink> tray_;
    QTimer signalTimer_;
    QTimer signalPollLimit_;  // a poll not answered by then means the line is gone
    bool pollRunning_ = false;
    WPARAM pollNumber_ = 0;
    std::string statusText_;
    int activity_ = kActivityIdle;
    int volume_ = -1;
    int currentHistory_ = kNoHistoryList;
    bool noCard_ = false;
    bool watching_ = false;  // the card was pulled; its return is watched for
    std::function<bool()> cardReturn_;
    bool hidden_ = false;
    bool historyShown_ = false;
    bool speedHidden_ = true;
    bool ending_ = false;
    bool deferring_ = false;
    bool missedShown_ = false;  // the home screen shows a missed call
    std::optional<QPoint> hiddenAt_;  // where the window was when it went to the tray
    std::vector<std::function<void()>> deferred_;
    CDesktopNotifier notifier_;
    bool backgroundRead_ = false;  // the read page reads a new message for its notice
    int messagesWaiting_ = 0;
    int unread_ = 0;
    int lastSignal_ = -1;
    // The command-line request being carried out; one at a time.
    RemoteAnswer remoteAnswer_;
    RemoteVerb remoteVerb_ = RemoteVerb::Status;
    std::unique_ptr<CSleepWatch> sleep_;
    QtWindowRegistration registration_{*this};
};

} // namespace nb
