/*
 * Sets up a CMainDlg on fakes and drives it from the test. SetUp hands the fakes over through
 * Parts but keeps plain pointers to them, and the helpers then deliver messages, run the event
 * loop or pass in remote requests. The fake pages change their own state first and then tell the
 * main window, with UM_ACTIVITY for a send and UM_NET_STATE for the connection.
 */
#include "desk_hub.h"

#include <QCoreApplication>

namespace nb::test {

LRESULT FakeSendPage::HandleEvent(UINT msg, const std::any& event) {
    RecordingPage::HandleEvent(msg, event);
    // An event with another payload leaves the draft alone, while a pair with both parts empty
    // clears it.
    if (const auto* pair = std::any_cast<MessagePair>(&event); pair && msg == UM_SMS_COMPOSE) {
        number = pair->number;
        text = pair->text;
        draft = !number.empty() || !text.empty();
    }
    return 0;
}

bool FakeSendPage::PressSend() {
    ++presses;
    // A refused press is counted, but the draft stays and no activity begins.
    if (!refusal.empty()) {
        status = refusal;
        return false;
    }
    busy = true;
    draft = false;
    PostEvent(main_, UM_ACTIVITY, ActivityEvent{ActivityKind::MessageSend, ActivityPhase::Begins});
    return true;
}

void FakeSendPage::Finish(bool cardSent, const std::string& line) {
    // The outcome is stored before the end is posted, so whoever handles the end reads this send's
    // result.
    busy = false;
    sent = cardSent;
    status = line;
    PostEvent(main_, UM_ACTIVITY, ActivityEvent{ActivityKind::MessageSend, ActivityPhase::Ends});
}

LRESULT FakeDialupPage::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    RecordingPage::HandleMessage(msg, wParam, lParam);
    // A second UM_DISCONNECT finds connected false and reports nothing. The window hears of the
    // lost line before afterHangUp runs.
    if (msg == UM_DISCONNECT && connected) {
        Connects(false, "已断开连接！");
        if (afterHangUp) afterHangUp();
    }
    return 0;
}

void FakeDialupPage::PressDial() {
    ++dials;
    // The dial is over before this returns, with the outcome the test put in dialUp and
    // dialStatus.
    Connects(dialUp, dialStatus);
}

void FakeDialupPage::Connects(bool up, const std::string& line) {
    connected = up;
    status = line;
    SendMessage(main_, UM_NET_STATE);
}

std::unique_ptr<CPage> DeskWindows::CreatePage(int page, HWND mainWindow, QWidget* parent) {
    if (page == kPageSmsSend) {
        auto p = std::make_unique<FakeSendPage>(mainWindow, parent);
        // The caller owns the page; this pointer is good only while the page lives.
        send = p.get();
        return p;
    }
    if (page == kPageDialup) {
        auto p = std::make_unique<FakeDialupPage>(mainWindow, parent);
        dialup = p.get();
        return p;
    }
    auto p = std::make_unique<RecordingPage>(parent);
    if (page == kPageCall) call = p.get();
    if (page == kPageSmsRead) read = p.get();
    return p;
}

void DeskHubTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    boxes.clear();
    SetUpProcessTables(dir.path().toStdString());
    ui::SetMessageBoxHook([this](const QString& text, QMessageBox::Icon) {
        boxes.push_back(text);
        return QMessageBox::Ok;
    });
    settings.sms_path = "sms.wav";
    settings.ring_path = "ring.wav";

    CMainDlg::Parts parts;
    auto cardPtr = std::make_unique<FakeCard>();
    auto windowsPtr = std::make_unique<DeskWindows>();
    auto noticesPtr = std::make_unique<RecordingNotices>();
    // These are taken before the moves below, which leave the unique_ptrs empty.
    card = cardPtr.get();
    windows = windowsPtr.get();
    notices = noticesPtr.get();
    parts.card = std::move(cardPtr);
    parts.windows = std::move(windowsPtr);
    parts.sound = std::make_unique<FakeSound>();
    parts.notices = std::move(noticesPtr);
    // The clock reads the field at each call, so a test moves time by changing now.
    parts.clock = [this] { return now; };
    parts.settings = &settings;
    parts.settingsFile = dir.filePath(QStringLiteral("settings.ini")).toStdString();
    parts.ringNoticeWaitMs = ringNoticeWaitMs;
    dlg = std::make_unique<CMainDlg>(std::move(parts));
    dlg->ApplyMainSkin(QStringLiteral(NB_TEST_SKIN));
}

void DeskHubTest::TearDown() {
    // The window goes first, while the hook, the clock and the settings it was given still exist.
    dlg.reset();
    ui::SetMessageBoxHook(nullptr);
}

void DeskHubTest::ReachIdle(int messagesOnCard) {
    dlg->StartMessageCount();
    dlg->ShowHomeScreen();
    DeliverEvent(UM_SMS_READ, SmsReadEvent{SmsReadStep::Count, messagesOnCard});
    Deliver(UM_VOLUME, 0, 2);
    // A failure here returns from this helper only, and now is then not moved on.
    ASSERT_EQ(dlg->activity(), kActivityIdle);
    now += 10;
}

void DeskHubTest::Pump() {
    // Handling one event may post another, hence several rounds; five is a bound, not a wait for
    // an empty queue.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

void DeskHubTest::Ring(const char* number) {
    DeliverEvent(UM_RING, RingEvent{number ? number : ""});
    WaitForCallerName(*dlg);
}

std::shared_ptr<DeskHubTest::Asked> DeskHubTest::Ask(const RemoteRequest& request) {
    // The callback shares ownership, so an answer that comes after the test dropped its pointer
    // still has a place to go. Counting the answers shows a request answered twice.
    auto asked = std::make_shared<Asked>();
    dlg->OnRemoteRequest(request, [asked](const RemoteReply& reply) {
        asked->reply = reply;
        ++asked->answers;
    });
    return asked;
}

void DeskHubTest::SetConnected(bool up) { DialupPage()->Connects(up, up ? "已建立连接！" : "已断开连接！"); }

} // namespace nb::test
