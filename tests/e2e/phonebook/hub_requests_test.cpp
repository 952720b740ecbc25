// The main window as the program builds it, with the real message and call
// pages and the real phone book and history lists: a request from a list
// reaches the page it is meant for, with its texts, only while the card is
// free. The card itself is not needed: the pages only fill their fields.
#include "core/card/modem_port.h"
#include "gui/pages/call_page.h"
#include "gui/pages/sms_send_page.h"
#include "core/hub/activity_state.h"
#include "gui/shell/main_dlg.h"
#include "core/messages.h"
#include "cardsim/sim_card.h"
#include "gui/lists/call_list_dlg.h"
#include "gui/lists/conversations_dlg.h"
#include "gui/lists/phone_book_dlg.h"
#include "gui/lists/sms_inbox_dlg.h"
#include "gui/lists/sms_outbox_dlg.h"
#include "core/store/store_worker.h"
#include "core/store/unread_marks.h"
#include "gui/skin/message_box.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace nb::test {
namespace {

class IdleCard final : public CardLink {
public:
    void StartMessageCount(HWND) override {}
    void StartVolumeQuery(HWND) override {}
    void StartMonitor(HWND) override {}
    void StopMonitor() override {}
    WPARAM StartSignalPoll(HWND) override { return 0; }
    SignalPoll SignalPollResult() override { return {}; }
    void AbandonSignalPoll() override {}
    void SetVolume(int) override {}
    void RejectCall() override {}
    void ClosePort() override {}
    bool RefindCard() override { return true; }
    void WatchForCard(HWND) override {}
    void StopWatchingForCard() override {}
};

class Silence final : public SoundOut {
public:
    bool Play(const std::string&, bool) override { return true; }
    void StopAll() override {}
};

// The pages this test does not use.
class QuietPage final : public QWidget, public CPage, public CDialupControl {
public:
    explicit QuietPage(QWidget* parent) : QWidget(parent) {}
    QWidget* Widget() override { return this; }
    HWND Handle() const override { return kNoWindow; }
    bool Connected() const override { return false; }
    // The callback runs before OnShow returns, so a switch to one of these pages is not left
    // pending.
    void OnShow(std::function<void(bool)> shown) override { shown(true); }
};

class NoSpeedWindow final : public CSpeedWindowLink {
public:
    QWidget* Widget() override { return &window_; }
    HWND Handle() const override { return kNoWindow; }
    void ClearGraph() override {}

private:
    // Held by value and without a parent: Widget() lends a pointer that is good for as long as
    // this object, and the receiver must not delete it.
    QWidget window_;
};

class NoTray final : public TrayLink {
public:
    // Add fails and IsAdded agrees with it, so the hub runs as on a desktop without a tray.
    bool Add() override { return false; }
    void Remove() override {}
    bool IsAdded() const override { return false; }
};

// The factory the hub calls for its windows. The two pages under test and the lists are the real
// classes; the other pages are quiet ones.
class RealListWindows final : public HubWindows {
public:
    // The hub owns the page it gets back. A plain pointer is noted first, so that a test can look
    // at the page without asking the hub for it, which would create it.
    std::unique_ptr<CPage> CreatePage(int page, HWND mainWindow, QWidget* parent) override {
        if (page == kPageSmsSend) {
            auto p = std::make_unique<CSmsSendPage>(mainWindow, TheModemPort(), QString(), parent);
            sendPage = p.get();
            return p;
        }
        if (page == kPageCall) {
            auto p = std::make_unique<CCallPage>(mainWindow, TheModemPort(), QString(), parent);
            callPage = p.get();
            return p;
        }
        return std::make_unique<QuietPage>(parent);
    }
    std::unique_ptr<QWidget> CreatePhoneBook(HWND mainWindow, const WindowAnchors& at) override {
        return std::make_unique<CPhoneBookDlg>(mainWindow, at);
    }
    // Numbers without a case give null, so a test that opens another list needs a case here, and
    // OpenHistory must be given the matching class.
    std::unique_ptr<QWidget> CreateHistoryList(int list, HWND mainWindow, const WindowAnchors& at) override {
        switch (list) {
        case 1: return std::make_unique<CSmsOutboxDlg>(mainWindow, at);
        case 2: return std::make_unique<CSmsInboxDlg>(mainWindow, at);
        case 5: return std::make_unique<CCallListDlg>(CallList::Missed, mainWindow, at);
        default: return nullptr;
        }
    }
    std::unique_ptr<CSpeedWindowLink> CreateSpeedWindow(QWidget*) override { return std::make_unique<NoSpeedWindow>(); }
    std::unique_ptr<CConversationsLink> CreateConversations(HWND mainWindow, const WindowAnchors& at) override {
        return std::make_unique<CConversationsDlg>(mainWindow, at);
    }
    std::unique_ptr<TrayLink> CreateTrayIcon(HWND) override { return std::make_unique<NoTray>(); }
    bool RunSettingsSheet(SheetValues&, SoundOut&, const SheetTakeOver&, QWidget*) override { return false; }
    void RunAbout(QWidget*) override {}
    void OpenHelp(QWidget*) override {}

    // Both stay null until the hub asks for the page, hence the null checks in the tests' wait
    // conditions. They point into pages the hub owns and are not to be used after it is reset.
    CSmsSendPage* sendPage = nullptr;
    CCallPage* callPage = nullptr;
};

class HubRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Done before the hub exists, with a new folder for each test: the tests count rows, so
        // rows left by another test would spoil them.
        SetUpProcessTables(dir.path().toStdString());
        // Answers each box with Ok at once. A real modal box would hold up the run with nobody
        // there to click it.
        ui::SetMessageBoxHook([](const QString&, QMessageBox::Icon) { return QMessageBox::Ok; });
        auto windowsPtr = std::make_unique<RealListWindows>();
        // Taken before the move below, after which windowsPtr is empty.
        windows = windowsPtr.get();
        CMainDlg::Parts parts;
        parts.card = std::make_unique<IdleCard>();
        parts.windows = std::move(windowsPtr);
        parts.sound = std::make_unique<Silence>();
        // Passed by address, so the settings have to outlive the hub.
        parts.settings = &settings;
        parts.settingsFile = dir.filePath("settings.ini").toStdString();
        hub = std::make_unique<CMainDlg>(std::move(parts));
        hub->ApplyMainSkin(QStringLiteral(NB_MAIN_SKIN));
        hub->show();
        // The start-up of a usable card: the count, then the volume.
        hub->StartMessageCount();
        hub->ShowHomeScreen();
        // IdleCard starts nothing when asked for the count or the volume, so both answers are
        // delivered by hand.
        hub->HandleEvent(UM_SMS_READ, SmsReadEvent{SmsReadStep::Count, 0});
        hub->HandleMessage(UM_VOLUME, 0, 2);
        // Requests are taken only at idle. A failure here keeps the test body from running.
        ASSERT_EQ(hub->activity(), kActivityIdle);
    }
    // The hub goes first, while the hook can still answer a box raised during its closing and the
    // settings and folder still exist.
    void TearDown() override {
        hub.reset();
        ui::SetMessageBoxHook(nullptr);
    }

    // Opens the list by the message the hub handles and returns it as its real class. The hub owns
    // the window. The check is an EXPECT because ASSERT macros only work in functions that return
    // void.
    template <class Window>
    Window& OpenHistory(int list) {
        hub->HandleMessage(UM_SHOW_HISTORY, static_cast<WPARAM>(list), 0);
        auto* window = dynamic_cast<Window*>(hub->historyList());
        EXPECT_NE(window, nullptr) << "list " << list;
        return *window;
    }
    // Right-clicks the first row and chooses `command` from its menu.
    static void Choose(CHistoryListDlg& window, std::uint32_t command) {
        // The runner stands in for showing the menu and returns the choice directly. It captures
        // the command by value because the window keeps the runner after this function has
        // returned.
        window.SetMenuRunner([command](ui::COwnerDrawMenu&, const QPoint&) { return command; });
        RightClickFirstRow(window.List());
    }
    static void RightClickFirstRow(CRecordList& list) {
        // The rows are read on the list's worker.
        EXPECT_TRUE(Until([&] { return list.Rows().RowCount() > 0 && list.Rows().CellsAt(0); }));
        // Both the row's rectangle and the event position are in viewport coordinates, so the
        // event goes to the viewport and not to the list itself.
        const QPoint pos = list.visualRect(list.model()->index(0, 0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, list.viewport()->mapToGlobal(pos));
        // sendEvent delivers before it returns, so an event on the stack is enough.
        QApplication::sendEvent(list.viewport(), &event);
    }
    // Runs the event loop while it polls, for at most 10 s, and returns false on a timeout, so
    // callers have to check the result.
    static bool Until(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10000); }
    // Lets every posted request and its forwarding arrive.
    static void Settle() {
        // Several rounds, because handling one request may post the next. This serves the tests
        // where nothing should happen and there is no condition to wait for.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }
    // Messages and calls share one record type: the number goes into MobilePhone and the text into
    // Notes. Calls leave the text empty.
    static ContactRecord Row(std::string number, std::string text = "") {
        ContactRecord r;
        r.MobilePhone = std::move(number);
        r.Notes = std::move(text);
        r.SmsTime = "2003-09-29,14:05";
        return r;
    }
    // A failed ASSERT leaves only this function; the test itself goes on.
    static void Add(CDbTable& table, const ContactRecord& r) {
        std::string key;
        ASSERT_EQ(table.AddRecord(r, key), 1);
    }

    // Members are destroyed in reverse order, so the folder and the settings, declared before the
    // hub, outlast it.
    QTemporaryDir dir;
    Settings settings;
    // The page made on first use, as the window makes it when first needed.
    CSmsSendPage& SendPage() { return dynamic_cast<CSmsSendPage&>(*hub->pages().Get(kPageSmsSend)); }
    CCallPage& CallPage() { return dynamic_cast<CCallPage&>(*hub->pages().Get(kPageCall)); }

    RealListWindows* windows = nullptr;
    std::unique_ptr<CMainDlg> hub;
};

TEST_F(HubRequestsTest, ReplyFromTheInboxOpensTheSendPageWithTheNumber) {
    Add(SmsGetTable, Row("13900000001", "你好"));
    Choose(OpenHistory<CSmsInboxDlg>(2), kHistoryReply);
    ASSERT_TRUE(Until([&] { return hub->currentPage() == kPageSmsSend; }));
    // A second wait, since the page may be in front before its fields are filled.
    ASSERT_TRUE(Until([&] { return windows->sendPage &&
        windows->sendPage->number() == QStringLiteral("13900000001"); }));
    EXPECT_EQ(SendPage().text(), QString());
}

TEST_F(HubRequestsTest, AListClosedRightAfterItsRequestStillHandsOverItsText) {
    // The close notice is queued behind the request; the list and its texts
    // go away when it is handled, so the page must have taken them by then.
    Add(SmsGetTable, Row("13900000009", "你好"));
    auto& inbox = OpenHistory<CSmsInboxDlg>(2);
    Choose(inbox, kHistoryReply);
    inbox.close();
    // Once the list is gone, the number checked next can only come from what the page has taken
    // over.
    ASSERT_TRUE(Until([&] { return hub->historyList() == nullptr; }));
    ASSERT_TRUE(Until([&] { return windows->sendPage &&
        windows->sendPage->number() == QStringLiteral("13900000009"); }));
}

TEST_F(HubRequestsTest, ForwardFromTheInboxCarriesOnlyTheText) {
    Add(SmsGetTable, Row("13900000001", "转给你看看"));
    Choose(OpenHistory<CSmsInboxDlg>(2), kHistoryForward);
    ASSERT_TRUE(Until([&] { return windows->sendPage && windows->sendPage->text() == QStringLiteral("转给你看看"); }));
    EXPECT_EQ(SendPage().number(), QString());
}

TEST_F(HubRequestsTest, ResendFromTheOutboxFillsNumberAndText) {
    Add(SmsSendTable, Row("13900000002", "明天见"));
    Choose(OpenHistory<CSmsOutboxDlg>(1), kHistoryResend);
    ASSERT_TRUE(Until([&] { return windows->sendPage && windows->sendPage->text() == QStringLiteral("明天见"); }));
    // Read without a further wait: the page must have the number by the time its text shows.
    EXPECT_EQ(SendPage().number(), QStringLiteral("13900000002"));
    EXPECT_EQ(hub->currentPage(), kPageSmsSend);
}

TEST_F(HubRequestsTest, CallBackFromTheMissedListFillsTheDialPage) {
    Add(PhoneReceptNoTable, Row("01062345678"));
    Choose(OpenHistory<CCallListDlg>(5), kHistoryCall);
    ASSERT_TRUE(Until([&] { return hub->currentPage() == kPageCall; }));
    ASSERT_TRUE(Until([&] { return windows->callPage &&
        windows->callPage->number() == QStringLiteral("01062345678"); }));
}

TEST_F(HubRequestsTest, ThePhoneBookWritesToAndDialsAnEntry) {
    ContactRecord contact;
    // The mobile and home numbers differ, so the page shows which of the two a command took.
    contact.LastName = "张";
    contact.MobilePhone = "13912345678";
    contact.HomePhone = "010-6234*56";
    Add(ContactsTable, contact);
    hub->OpenPhoneBook();
    auto* book = dynamic_cast<CPhoneBookDlg*>(hub->phoneBook());
    ASSERT_NE(book, nullptr);
    const CRecordListModel& rows = book->List().Rows();
    ASSERT_TRUE(Until([&] { return rows.RowCount() == 1 && rows.CellsAt(0); }));
    book->List().selectRow(0);
    book->OnCommand(kBookSendSms);
    ASSERT_TRUE(Until([&] { return windows->sendPage &&
        windows->sendPage->number() == QStringLiteral("13912345678"); }));

    book->SetMenuRunner([](ui::COwnerDrawMenu&, const QPoint&) { return std::uint32_t{kBookDial}; });
    CRecordList& list = book->List();
    // Column 3 holds the home number. Dialling takes the cell that was clicked, not the mobile
    // number, and the call page gets it cut at the star: "010-6234*56" becomes "010-6234", with
    // the hyphen kept.
    const QPoint home = list.visualRect(list.model()->index(0, 3)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, home, list.viewport()->mapToGlobal(home));
    QApplication::sendEvent(list.viewport(), &event);
    ASSERT_TRUE(Until([&] { return hub->currentPage() == kPageCall; }));
    ASSERT_TRUE(Until([&] { return windows->callPage && windows->callPage->number() == QStringLiteral("010-6234"); }));
}

TEST_F(HubRequestsTest, RequestsAreDroppedWhileACallOrADialUpRuns) {
    Add(SmsGetTable, Row("13900000001", "你好"));
    Add(PhoneReceptNoTable, Row("01062345678"));
    auto& inbox = OpenHistory<CSmsInboxDlg>(2);
    for (ActivityKind kind : {ActivityKind::OutgoingCall, ActivityKind::Dialup}) {
        hub->HandleEvent(UM_ACTIVITY, ActivityEvent{kind, ActivityPhase::Begins});
        ASSERT_NE(hub->activity(), kActivityIdle);
        Choose(inbox, kHistoryReply);
        Choose(inbox, kHistoryCall);
        Settle();
        EXPECT_EQ(hub->currentPage(), kPageHome) << "kind " << static_cast<int>(kind);
        // SendPage() creates the page if no request has done so, which gives an empty field to
        // compare instead of a null pointer.
        EXPECT_EQ(SendPage().number(), QString());
        EXPECT_EQ(CallPage().number(), QString());
        // Back to idle, or the second kind would begin on a hub that is still busy.
        hub->HandleEvent(UM_ACTIVITY, ActivityEvent{kind, ActivityPhase::Ends});
    }
    // The list is as it was.
    EXPECT_EQ(inbox.List().Rows().RowCount(), 1);
}

TEST_F(HubRequestsTest, AConversationShowsEveryTableAndItsReplyReachesTheCardThroughTheSendPage) {
    using namespace std::chrono_literals;
    cardsim::SimCard card;
    ASSERT_TRUE(card.Start());
    ASSERT_EQ(TheModemPort().Open(card.SlavePath()), 1);
    const auto at = [](ContactRecord r, const char* time) {
        r.SmsTime = time;
        return r;
    };
    // The same number is stored with +86, plain and with spaces, and must end up in one thread.
    // Call times have a two-digit year and seconds, message times a four-digit year and no
    // seconds; "03-09-29,13:00:00" has to sort as "2003-09-29,13:00:00".
    Add(PhoneReceptNoTable, at(Row("+8613900000001"), "03-09-29,13:00:00"));
    // The second part is stored before the first. Joined by their marks they read "明天八点见", under
    // the first part's time, 14:05.
    Add(SmsGetTable, at(Row("13900000001", "(2/2)点见"), "2003-09-29,14:06"));
    Add(SmsGetTable, at(Row("13900000001", "(1/2)明天八"), "2003-09-29,14:05"));
    Add(SmsSendTable, at(Row("139 0000 0001", "好的"), "2003-09-29,14:10"));
    Add(PhoneCallTable, at(Row("13900000001"), "03-09-29,15:00:00"));
    // At 16:00 this is later than the whole first thread, so its own thread heads the list.
    Add(SmsGetTable, at(Row("10086", "别的号码"), "2003-09-29,16:00"));

    hub->OpenConversations("13900000001");
    auto* window = dynamic_cast<CConversationsDlg*>(hub->conversations());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Until([&] { return !window->Loading(); }));
    std::vector<std::string> shown;
    for (const ConversationItem& item : window->Items()) shown.push_back(item.sortTime + " " + item.text);
    // Each entry is the time, a space and the text, so the two calls end in a bare space.
    EXPECT_EQ(shown, (std::vector<std::string>{"2003-09-29,13:00:00 ", "2003-09-29,14:05:00 明天八点见",
                                               "2003-09-29,14:10:00 好的", "2003-09-29,15:00:00 "}));
    EXPECT_EQ(window->Items()[0].kind, ItemKind::Missed);
    EXPECT_EQ(window->Items()[3].kind, ItemKind::Dialled);
    EXPECT_EQ(window->Threads().front().key, "10086");  // newest first
    // Shown: the thread's two parts are read, the other number's message is not.
    ASSERT_TRUE(StoreWorker().WaitDone(30s));
    EXPECT_EQ(UnreadCount(SmsGetTable.FilePath()), 1);
    Settle();
    EXPECT_EQ(hub->unread(), 1);

    SendPage().sender().SetTiming({10000ms, 120000ms, 200ms});
    // The emoji takes two UTF-16 units, so the checks at the card and in the table also show that
    // such a pair survives the trip.
    const QString text = QStringLiteral("收到，明早见 👍");
    window->findChild<QPlainTextEdit*>(QStringLiteral("reply"))->setPlainText(text);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("send")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Status() == QStringLiteral("短信发送成功！"); }, 60000))
        << window->Status().toStdString();
    const auto sent = card.LastSentMessage();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->number, "13900000001");
    EXPECT_EQ(sent->text, text.toStdString());
    // The sent row is written on the store worker and the window then reloads; both must be over
    // before the table and the items are read.
    ASSERT_TRUE(StoreWorker().WaitDone(30s));
    ASSERT_TRUE(Until([&] { return !window->Loading(); }));
    std::vector<ContactRecord> rows;
    int count = 0;
    SmsSendTable.LoadAll(rows, count);
    ASSERT_EQ(count, 2);
    // Row 0 is the seeded "好的", row 1 the reply just sent.
    EXPECT_EQ(rows[1].Notes, text.toStdString());
    EXPECT_EQ(window->Items().back().text, text.toStdString());
    // The port is shared by the whole process and the simulated card ends with this test, so the
    // port is closed first.
    TheModemPort().Close();
}

} // namespace
} // namespace nb::test
