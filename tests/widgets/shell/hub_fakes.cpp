/*
 * Stands in for the pages and windows that the main window would create, and records what it does
 * with them. The main window calls the FakeWindows factories and owns what they return, while
 * FakeWindows keeps plain pointers to the pages and the tray icon so that tests can look at them.
 * Pages list each message and event in the order received; the other fakes are bare widgets with
 * counters. WaitForCallerName covers the one step that needs another thread, the name lookup in
 * the store.
 */
#include "hub_fakes.h"

#include "core/hub/caller_pair.h"
#include "core/messages.h"
#include "core/store/store_worker.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>

namespace nb::test {

RecordingPage::RecordingPage(QWidget* parent) : QWidget(parent) { resize(100, 80); }

LRESULT RecordingPage::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    received.push_back({msg, wParam, lParam});
    if (msg == UM_QUIET_HANGUP) connected = false;  // as the dial-up session ends its connection
    return 0;
}

// Events land in the same list as plain messages, with both parameters zero. The cast gives null
// for another type, so the answered caller is copied only from a CallerPair that comes with
// UM_ANSWER.
LRESULT RecordingPage::HandleEvent(UINT msg, const std::any& event) {
    received.push_back({msg, 0, 0, event});
    if (const auto* pair = std::any_cast<CallerPair>(&event); pair && msg == UM_ANSWER) {
        answeredName = pair->name;
        answeredNumber = pair->number;
        answeredRecord = pair->record;
    }
    return 0;
}

std::vector<UINT> RecordingPage::Messages() const {
    std::vector<UINT> out;
    for (const auto& d : received) out.push_back(d.msg);
    return out;
}

std::unique_ptr<CPage> FakeWindows::CreatePage(int number, HWND, QWidget* parent) {
    auto p = std::make_unique<RecordingPage>(parent);
    p->setObjectName(QStringLiteral("page%1").arg(number));
    // The pointer is valid only as long as the caller keeps the page.
    pages.emplace_back(number, p.get());
    return p;
}

RecordingPage* FakeWindows::page(int number) const {
    for (const auto& [n, p] : pages)
        if (n == number) return p;
    // Null when no page of that number has been created, so a test must create it first.
    return nullptr;
}

std::unique_ptr<QWidget> FakeWindows::CreatePhoneBook(HWND, const WindowAnchors&) {
    ++phoneBooksCreated;
    return std::make_unique<QWidget>();
}

std::unique_ptr<QWidget> FakeWindows::CreateHistoryList(int list, HWND, const WindowAnchors&) {
    historyCreated.push_back(list);
    return std::make_unique<QWidget>();
}

namespace {
class FakeSpeed final : public CSpeedWindowLink {
public:
    FakeSpeed(QWidget* owner, int& clears) : window_(owner, Qt::Tool), clears_(clears) {}
    QWidget* Widget() override { return &window_; }
    HWND Handle() const override { return kNoWindow; }
    void ClearGraph() override { ++clears_; }

private:
    QWidget window_;
    // Refers to the counter in FakeWindows, which must outlive this window.
    int& clears_;
};

class FakeConversations final : public CConversationsLink {
public:
    QWidget* Widget() override { return &window_; }
    HWND Handle() const override { return kNoWindow; }
    void ShowNumber(const std::string&) override {}

private:
    QWidget window_;
};
} // namespace

std::unique_ptr<CConversationsLink> FakeWindows::CreateConversations(HWND, const WindowAnchors&) {
    // Lets a test run the main window without a conversations window.
    if (!conversationsPresent) return nullptr;
    return std::make_unique<FakeConversations>();
}

std::unique_ptr<CSpeedWindowLink> FakeWindows::CreateSpeedWindow(QWidget* owner) {
    return std::make_unique<FakeSpeed>(owner, graphClears);
}

std::unique_ptr<TrayLink> FakeWindows::CreateTrayIcon(HWND) {
    auto made = std::make_unique<FakeTray>(trayPresent);
    // Points at the icon made last and is valid only while its owner keeps it.
    tray = made.get();
    return made;
}

bool FakeWindows::RunSettingsSheet(SheetValues& values, SoundOut&, const SheetTakeOver& takeOver, QWidget*) {
    // Without a handler set by the test the sheet counts as cancelled and the values stay
    // untouched.
    return sheet ? sheet(values, takeOver) : false;
}

} // namespace nb::test

namespace nb::test {

void WaitForCallerName(CMainDlg& window) {
    QElapsedTimer waited;
    waited.start();
    // The worker gets up to 10 ms at a time, then the results it posted are delivered on this
    // thread. After 10 seconds the wait ends without an error, so the caller's own checks must
    // notice a name that never came.
    while (window.callerNamePending() && waited.elapsed() < 10000) {
        StoreWorker().WaitDone(std::chrono::milliseconds(10));
        QCoreApplication::sendPostedEvents();
    }
    // Handling one event can post another, so a single round might leave follow-up work undone.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

} // namespace nb::test
