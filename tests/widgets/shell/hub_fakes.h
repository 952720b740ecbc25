#pragma once
// Stand-ins for everything the main window drives: the card, the sounds and
// the windows it creates. Each records what it was asked.
#include "event_numbers.h"
#include "gui/shell/qt_dispatcher.h"
#include "core/card/card_link.h"
#include "gui/shell/hub_windows.h"
#include "gui/shell/main_dlg.h"
#include "core/messages.h"
#include "core/settings/sound_out.h"

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

namespace nb::test {

struct Delivered {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    std::any event{};  // what a message with a value carried
};

class FakeCard final : public CardLink {
public:
    void StartMessageCount(HWND) override { ++countStarts; }
    void StartVolumeQuery(HWND) override { ++volumeStarts; }
    void StartMonitor(HWND) override { ++monitorStarts; }
    void StopMonitor() override { ++monitorStops; }
    // Answers at once, unless the card is to stay silent.
    WPARAM StartSignalPoll(HWND owner) override {
        ++polls;
        if (answerPolls) PostMessage(owner, UM_SIGNAL_POLLED, polls, nextPoll.outcome == SignalPoll::Reading ? 1 : -2);
        return polls;
    }
    SignalPoll SignalPollResult() override { return nextPoll; }
    void AbandonSignalPoll() override { ++pollsAbandoned; }
    void SetVolume(int level) override { volumesSent.push_back(level); }
    void RejectCall() override { ++rejects; }
    void ClosePort() override { ++portCloses; }
    bool RefindCard() override {
        ++refinds;
        return refindFinds;
    }
    void WatchForCard(HWND) override { ++watches; }
    void StopWatchingForCard() override { ++watchStops; }

    int countStarts = 0, volumeStarts = 0, monitorStarts = 0, monitorStops = 0, polls = 0;
    int rejects = 0, portCloses = 0, refinds = 0, pollsAbandoned = 0, watches = 0, watchStops = 0;
    bool refindFinds = true, answerPolls = true;
    std::vector<int> volumesSent;
    SignalPoll nextPoll;
};

class FakeSound final : public SoundOut {
public:
    bool Play(const std::string& path, bool loop) override {
        plays.push_back({path, loop});
        return starts;
    }
    void StopAll() override { ++stops; }

    struct Played {
        std::string path;
        bool loop;
    };
    std::vector<Played> plays;
    int stops = 0;
    bool starts = true;
};

// A page that keeps every message it gets, with the caller pair of UM_ANSWER
// copied as the real page does.
class RecordingPage : public QWidget, public CPage, public MessageTarget, public CDialupControl {
public:
    explicit RecordingPage(QWidget* parent);
    QWidget* Widget() override { return this; }
    HWND Handle() const override { return registration_.handle(); }
    void Prepare() override { ++prepares; }
    void OnHidden() override { ++hideSteps; }
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT HandleEvent(UINT msg, const std::any& event) override;

    bool Connected() const override { return connected; }
    void OnShow(std::function<void(bool)> shown) override { shown(mayShow); }

    std::vector<Delivered> received;
    std::vector<UINT> Messages() const;
    std::string answeredName, answeredNumber;
    RowTicket answeredRecord = kNoRow;
    int prepares = 0, hideSteps = 0;
    bool connected = false, mayShow = true;

private:
    QtWindowRegistration registration_{*this};
};

class FakeTray final : public TrayLink {
public:
    explicit FakeTray(bool present) : present_(present) {}
    bool Add() override { return added_ = present_; }
    void Remove() override { added_ = false; }
    bool IsAdded() const override { return added_; }
    void SetToolTip(const std::string& t) override { tip = t; }
    std::string tip;
    void ShowUnread(int count) override { unread = count; }
    int unread = -1;  // as last shown

private:
    bool present_;
    bool added_ = false;
};

class FakeWindows final : public HubWindows {
public:
    std::unique_ptr<CPage> CreatePage(int page, HWND, QWidget* parent) override;
    std::unique_ptr<QWidget> CreatePhoneBook(HWND, const WindowAnchors&) override;
    std::unique_ptr<QWidget> CreateHistoryList(int list, HWND, const WindowAnchors&) override;
    std::unique_ptr<CSpeedWindowLink> CreateSpeedWindow(QWidget* owner) override;
    std::unique_ptr<CConversationsLink> CreateConversations(HWND, const WindowAnchors&) override;
    std::unique_ptr<TrayLink> CreateTrayIcon(HWND) override;
    bool RunSettingsSheet(SheetValues& values, SoundOut&, const SheetTakeOver& takeOver, QWidget*) override;
    void RunAbout(QWidget*) override { ++abouts; }
    void AddToContacts(const std::string& number, QWidget*) override { contactsAdded.push_back(number); }
    void OpenHelp(QWidget*) override { ++helps; }

    RecordingPage* page(int number) const;

    std::vector<std::pair<int, RecordingPage*>> pages;
    std::vector<int> historyCreated;
    int phoneBooksCreated = 0, abouts = 0, helps = 0, graphClears = 0;
    std::vector<std::string> contactsAdded;
    bool conversationsPresent = false;  // the program's own windows offer them
    bool trayPresent = true;
    FakeTray* tray = nullptr;
    // The user's part: edits the values, may press Apply, answers OK or not.
    std::function<bool(SheetValues&, const SheetTakeOver&)> sheet;
};

// Until the phone-book name of a ringing caller has come back to `window`.
void WaitForCallerName(CMainDlg& window);

} // namespace nb::test
