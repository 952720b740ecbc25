#pragma once
// A main window on the shell tests' fakes, whose message send and dial-up
// pages also take the remote's presses, and whose desktop notices are kept.
#include "../shell/hub_fakes.h"

#include "core/hub/activity_state.h"
#include "gui/shell/main_dlg.h"
#include "core/messages.h"
#include "core/store/db_table.h"
#include "gui/skin/message_box.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace nb::test {

// "发送" as the remote presses it; the test ends the send.
class FakeSendPage final : public RecordingPage, public CSmsSendRemote {
public:
    FakeSendPage(HWND mainWindow, QWidget* parent) : RecordingPage(parent), main_(mainWindow) {}
    LRESULT HandleEvent(UINT msg, const std::any& event) override;
    bool HoldsDraft() const override { return draft; }
    bool PressSend() override;
    std::string StatusLine() const override { return status; }
    bool LastSendSucceeded() const override { return sent; }
    // The card's outcome: the status line, then the end of the activity.
    void Finish(bool cardSent, const std::string& line);

    std::string number, text, status, refusal;
    bool draft = false, busy = false, sent = false;
    int presses = 0;

private:
    HWND main_;
};

// "拨号" runs `dial`, as the real page runs its prompt until the dial ends.
class FakeDialupPage final : public RecordingPage, public CDialupRemote {
public:
    FakeDialupPage(HWND mainWindow, QWidget* parent) : RecordingPage(parent), main_(mainWindow) {}
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void PressDial() override;
    bool Dialling() const override { return false; }
    std::string StatusLine() const override { return status; }
    // What the dial ends with.
    void Connects(bool up, const std::string& line);

    std::string status;
    // The rest of a hang-up after the line is down (reopening the port,
    // asking the card for messages).
    std::function<void()> afterHangUp;
    bool dialUp = true;
    std::string dialStatus = "已建立连接！";
    int dials = 0;

private:
    HWND main_;
};

class DeskWindows final : public HubWindows {
public:
    std::unique_ptr<CPage> CreatePage(int page, HWND mainWindow, QWidget* parent) override;
    std::unique_ptr<QWidget> CreatePhoneBook(HWND, const WindowAnchors&) override { return nullptr; }
    std::unique_ptr<QWidget> CreateHistoryList(int list, HWND, const WindowAnchors&) override {
        listsAsked.push_back(list);
        return nullptr;
    }
    std::unique_ptr<CSpeedWindowLink> CreateSpeedWindow(QWidget*) override { return nullptr; }
    std::unique_ptr<TrayLink> CreateTrayIcon(HWND) override { return nullptr; }
    bool RunSettingsSheet(SheetValues&, SoundOut&, const SheetTakeOver&, QWidget*) override { return false; }
    void RunAbout(QWidget*) override {}
    void OpenHelp(QWidget*) override {}

    FakeSendPage* send = nullptr;
    FakeDialupPage* dialup = nullptr;
    RecordingPage* call = nullptr;
    RecordingPage* read = nullptr;
    std::vector<int> listsAsked;
};

class RecordingNotices final : public DesktopNoticeSink {
public:
    void Show(const DesktopNotice& notice) override { shown.push_back(notice); }
    bool Available() const override { return available; }
    // The user picks an action of a notice shown.
    void Choose(std::size_t notice, NoticeAction action) { Act(shown.at(notice), action); }
    std::vector<DesktopNotice> shown;
    bool available = true;
};

class DeskHubTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Start-up of a usable card: count, volume, idle, past the ring grace.
    void ReachIdle(int messagesOnCard = 0);
    LRESULT Deliver(UINT msg, WPARAM w = 0, LPARAM l = 0) { return dlg->HandleMessage(msg, w, l); }
    LRESULT DeliverEvent(UINT msg, const std::any& event) { return dlg->HandleEvent(msg, event); }
    void Pump();
    // UM_RING with the caller's number, and the wait for the caller's name.
    void Ring(const char* number);
    // A request and the answer it got so far.
    struct Asked {
        std::optional<RemoteReply> reply;
        int answers = 0;
    };
    std::shared_ptr<Asked> Ask(const RemoteRequest& request);
    // The connected state as the dial-up page reports it.
    void SetConnected(bool up);
    // The pages, each made on first use as the window makes them when first needed.
    FakeSendPage* SendPage() { return Made(kPageSmsSend, windows->send); }
    FakeDialupPage* DialupPage() { return Made(kPageDialup, windows->dialup); }
    RecordingPage* CallPage() { return Made(kPageCall, windows->call); }
    RecordingPage* ReadPage() { return Made(kPageSmsRead, windows->read); }

    template <typename Page>
    Page* Made(int page, Page*& made) {
        dlg->pages().Get(page);
        return made;
    }

    // How long a ring's notice waits for the caller's name; a fixture may shorten it.
    int ringNoticeWaitMs = CMainDlg::kRingNoticeWaitMs;
    QTemporaryDir dir;
    Settings settings;
    std::unique_ptr<CMainDlg> dlg;
    FakeCard* card = nullptr;
    DeskWindows* windows = nullptr;
    RecordingNotices* notices = nullptr;
    std::vector<QString> boxes;
    std::int64_t now = 1000;
};

} // namespace nb::test
