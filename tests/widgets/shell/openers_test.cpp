// Page openers and their preconditions, going home, forwarding, the lists
// and windows opened on request, volume and settings.
#include "hub_fixture.h"

#include "gui/skin/skin_object.h"

#include <QWindow>

namespace nb::test {
namespace {

using Openers = HubTest;

struct Opener {
    const char* name;
    void (*open)(CMainDlg&);
    int page;
    bool boxWhenConnected;  // tells the user instead of failing silently
    bool needsCard;
};

const Opener kOpeners[] = {
    {"sms send", [](CMainDlg& d) { d.OpenSmsSend(); }, kPageSmsSend, true, true},
    {"sms read", [](CMainDlg& d) { d.OpenSmsRead(); }, kPageSmsRead, false, true},
    {"call", [](CMainDlg& d) { d.OpenCall(); }, kPageCall, true, true},
    {"dial-up", [](CMainDlg& d) { d.OpenDialup(); }, kPageDialup, false, true},
    {"history chooser", [](CMainDlg& d) { d.OpenHistoryChooser(); }, kPageHistoryChooser, false, false},
};

TEST_F(Openers, EachOpensItsPageWhenIdle) {
    ReachIdle();
    for (const Opener& o : kOpeners) {
        o.open(*dlg);
        EXPECT_EQ(dlg->currentPage(), o.page) << o.name;
        EXPECT_FALSE(Page(o.page)->isHidden()) << o.name;
        EXPECT_TRUE(Page(o.page)->isEnabled()) << o.name;
        EXPECT_TRUE(Shown("back3_s")) << o.name;
        EXPECT_FALSE(Shown("MENU_MAIN")) << o.name;
    }
    // Each page before the last was hidden with its own step.
    EXPECT_EQ(Page(kPageSmsSend)->hideSteps, 1);
    EXPECT_TRUE(Page(kPageSmsSend)->isHidden());
    EXPECT_EQ(Page(kPageSmsRead)->Messages(), std::vector<UINT>{});
    Pump();
    EXPECT_EQ(Page(kPageSmsRead)->Messages(), std::vector<UINT>{UM_SMS_READ_SHOW});
}

TEST_F(Openers, NothingOpensWhileTheCardIsBusy) {
    ReachIdle();
    Report(ActivityEvent{ActivityKind::MessageRead, ActivityPhase::Begins});
    for (const Opener& o : kOpeners) {
        o.open(*dlg);
        EXPECT_EQ(dlg->currentPage(), kPageHome) << o.name;
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Openers, OpeningTheCurrentPageAgainPreparesNothing) {
    ReachIdle();
    for (const Opener& o : kOpeners) {
        o.open(*dlg);
        o.open(*dlg);
        EXPECT_EQ(Page(o.page)->prepares, 1) << o.name;
    }
}

TEST_F(Openers, WithoutACardOnlyTheHistoryChooserOpens) {
    dlg->SetStatusText("未检查到RUIM卡！");
    dlg->EnterNoCard();
    for (const Opener& o : kOpeners) {
        o.open(*dlg);
        EXPECT_EQ(dlg->currentPage() == o.page, !o.needsCard) << o.name;
        dlg->GoHome();
    }
}

TEST_F(Openers, WhileConnectedSendAndCallTellTheUser) {
    ReachIdle();
    Page(kPageDialup)->connected = true;
    Deliver(UM_NET_STATE);
    ASSERT_TRUE(dlg->connected());
    EXPECT_TRUE(Shown("CONNECT"));
    for (const Opener& o : kOpeners) {
        if (o.page == kPageDialup || o.page == kPageHistoryChooser) continue;
        boxes.clear();
        o.open(*dlg);
        EXPECT_EQ(dlg->currentPage(), kPageHome) << o.name;
        EXPECT_EQ(boxes.size(), o.boxWhenConnected ? 1u : 0u) << o.name;
        if (o.boxWhenConnected) EXPECT_EQ(boxes[0], QStringLiteral("设备处于上网状态"));
    }
    dlg->OpenDialup();  // the dial-up page is how the connection ends
    EXPECT_EQ(dlg->currentPage(), kPageDialup);
    EXPECT_TRUE(Page(kPageDialup)->connected);
}

// The window keeps no copy: what the dial-up page says is what it goes by.
TEST_F(Openers, TheConnectionIsTheDialupPagesOwn) {
    ReachIdle();
    EXPECT_FALSE(dlg->connected());
    Page(kPageDialup)->connected = true;
    EXPECT_TRUE(dlg->connected());
    Page(kPageDialup)->connected = false;
    EXPECT_FALSE(dlg->connected());
    dlg->OpenSmsSend();
    EXPECT_EQ(dlg->currentPage(), kPageSmsSend);
}

TEST_F(Openers, DialupPageNotReadyLooksForTheCardAgain) {
    ReachIdle();
    Page(kPageDialup)->mayShow = false;
    dlg->OpenDialup();
    EXPECT_EQ(dlg->currentPage(), kPageHome);
    EXPECT_EQ(card->refinds, 1);
    EXPECT_FALSE(dlg->ending());

    card->refindFinds = false;
    dlg->OpenDialup();
    EXPECT_TRUE(dlg->ending());
}

TEST_F(Openers, SkinButtonsReachTheOpeners) {
    ReachIdle();
    auto click = [&](const char* name) {
        ui::SkinObject* object = dlg->skin().FindObject(QString::fromLatin1(name));
        ASSERT_NE(object, nullptr) << name;
        object->click();
    };
    click("SMS_SEND");
    EXPECT_EQ(dlg->currentPage(), kPageSmsSend);
    click("M_CLOSE");
    EXPECT_EQ(dlg->currentPage(), kPageHome);
    EXPECT_FALSE(Shown("back3_s"));
    EXPECT_TRUE(Shown("MENU_MAIN"));
    click("SETUP");
    EXPECT_EQ(dlg->currentPage(), kPageHistoryChooser);
    click("M_OPEN");
    EXPECT_EQ(dlg->currentPage(), kPageHome);
    click("help");
    EXPECT_EQ(windows->helps, 1);
}

TEST_F(Openers, GoingHomeWaitsForIdle) {
    ReachIdle();
    dlg->OpenCall();
    Report(ActivityEvent{ActivityKind::OutgoingCall, ActivityPhase::Begins});
    dlg->GoHome();
    EXPECT_EQ(dlg->currentPage(), kPageCall);
    Report(ActivityEvent{ActivityKind::OutgoingCall, ActivityPhase::Ends});
    dlg->GoHome();
    EXPECT_EQ(dlg->currentPage(), kPageHome);
}

TEST_F(Openers, ForwardedRequestsReachTheirPageWithTheirParameters) {
    ReachIdle();
    struct Row {
        UINT in;
        std::any request;
        int page;
        UINT out;
    };
    const MessagePair pair{"1234", "5678"};
    const Row rows[] = {
        {UM_SMS_TO, NumberRequest{"1234"}, kPageSmsSend, UM_SMS_TO},
        {UM_BOOK_SMS, NumberRequest{"1234"}, kPageSmsSend, UM_SMS_TO},
        {UM_SMS_RESEND, pair, kPageSmsSend, UM_SMS_COMPOSE},
        {UM_SMS_FORWARD, pair, kPageSmsSend, UM_SMS_COMPOSE},
        {UM_SMS_REPLY, pair, kPageSmsSend, UM_SMS_COMPOSE},
        {UM_CALL_TO, CallRequest{"1234", "5678"}, kPageCall, UM_CALL_TO},
        {UM_HISTORY_CALL, NumberRequest{"1234"}, kPageCall, UM_HISTORY_CALL},
    };
    for (const Row& r : rows) {
        RecordingPage* page = Page(r.page);
        page->received.clear();
        DeliverEvent(r.in, r.request);
        Pump();
        EXPECT_EQ(dlg->currentPage(), r.page);
        ASSERT_EQ(page->received.size(), 1u) << r.in;
        EXPECT_EQ(page->received[0].msg, r.out);
        const std::any& got = page->received[0].event;
        if (const auto* message = std::any_cast<MessagePair>(&got)) {
            EXPECT_EQ(message->number, "1234");
            EXPECT_EQ(message->text, "5678");
        } else if (const auto* call = std::any_cast<CallRequest>(&got)) {
            EXPECT_EQ(call->number, "1234");
            EXPECT_EQ(call->extension, "5678");
        } else {
            EXPECT_EQ(TextOf(got), "1234") << r.in;
        }
    }
}

TEST_F(Openers, ForwardingIsDroppedUnlessIdleWithACardAndOffline) {
    ReachIdle();
    Report(ActivityEvent{ActivityKind::OutgoingCall, ActivityPhase::Begins});
    DeliverEvent(UM_SMS_TO, NumberRequest{"1"});
    DeliverEvent(UM_CALL_TO, CallRequest{"1"});
    Report(ActivityEvent{ActivityKind::OutgoingCall, ActivityPhase::Ends});
    Page(kPageDialup)->connected = true;
    Deliver(UM_NET_STATE);
    DeliverEvent(UM_SMS_REPLY, MessagePair{"1", {}});
    DeliverEvent(UM_HISTORY_CALL, NumberRequest{"1"});
    Pump();
    EXPECT_EQ(dlg->currentPage(), kPageHome);
    EXPECT_TRUE(Page(kPageSmsSend)->received.empty());
    EXPECT_TRUE(Page(kPageCall)->received.empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Openers, HistoryListAskedForTwiceIsOnlyShownAgain) {
    ReachIdle();
    Deliver(UM_SHOW_HISTORY, 3);
    ASSERT_EQ(dlg->currentHistory(), 3);
    dlg->historyList()->hide();
    Deliver(UM_SHOW_HISTORY, 3);
    EXPECT_EQ(windows->historyCreated, std::vector<int>{3});
    EXPECT_TRUE(dlg->historyList()->isVisible());
    EXPECT_TRUE(dlg->historyShown());

    Deliver(UM_SHOW_HISTORY, 5);
    EXPECT_EQ(windows->historyCreated, (std::vector<int>{3, 5}));
    EXPECT_EQ(dlg->currentHistory(), 5);

    Deliver(UM_HISTORY_CLOSED, 3);  // late notice of the list replaced above
    EXPECT_EQ(dlg->currentHistory(), 5);
    Deliver(UM_HISTORY_CLOSED, 5);
    EXPECT_EQ(dlg->currentHistory(), CMainDlg::kNoHistoryList);
    EXPECT_EQ(dlg->historyList(), nullptr);
    EXPECT_FALSE(dlg->historyShown());
}

TEST_F(Openers, HistoryListsWaitForIdleAndKnowOnlySixLists) {
    ReachIdle();
    Report(ActivityEvent{ActivityKind::MessageSend, ActivityPhase::Begins});
    Deliver(UM_SHOW_HISTORY, 2);
    Report(ActivityEvent{ActivityKind::MessageSend, ActivityPhase::Ends});
    Deliver(UM_SHOW_HISTORY, 0);
    Deliver(UM_SHOW_HISTORY, 7);
    EXPECT_TRUE(windows->historyCreated.empty());
    EXPECT_EQ(dlg->currentHistory(), CMainDlg::kNoHistoryList);
}

TEST_F(Openers, PhoneBookOpensOnceUntilItCloses) {
    ReachIdle();
    dlg->OpenPhoneBook();
    dlg->OpenPhoneBook();
    EXPECT_EQ(windows->phoneBooksCreated, 1);
    EXPECT_TRUE(dlg->phoneBookOpen());
    Deliver(UM_BOOK_CLOSED);
    EXPECT_FALSE(dlg->phoneBookOpen());
    dlg->OpenPhoneBook();
    EXPECT_EQ(windows->phoneBooksCreated, 2);
}

TEST_F(Openers, ThePhoneBookTheListsAndTheConversationsStayAboveTheMainWindow) {
    windows->conversationsPresent = true;
    ReachIdle();
    dlg->show();
    dlg->OpenPhoneBook();
    Deliver(UM_SHOW_HISTORY, 3);
    dlg->OnCommand(kCmdConversations);
    ASSERT_NE(dlg->conversations(), nullptr);
    for (QWidget* child : {dlg->phoneBook(), dlg->historyList(), dlg->conversations()->Widget()}) {
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(child->isWindow());
        EXPECT_EQ(child->parentWidget(), dlg.get());
        ASSERT_NE(child->windowHandle(), nullptr);
        EXPECT_EQ(child->windowHandle()->transientParent(), dlg->windowHandle());
    }
    // Gone with their notices, and the main window lives on.
    Deliver(UM_BOOK_CLOSED);
    Deliver(UM_HISTORY_CLOSED, 3);
    EXPECT_EQ(dlg->phoneBook(), nullptr);
    EXPECT_EQ(dlg->historyList(), nullptr);
}

TEST_F(Openers, AlwaysOnTopIsASetting) {
    EXPECT_TRUE(dlg->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "on, as it always was";
    settings.AlwaysOnTop = false;
    dlg->ApplyStaysOnTop();
    EXPECT_FALSE(dlg->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    dlg->show();
    settings.AlwaysOnTop = true;
    dlg->ApplyStaysOnTop();
    EXPECT_TRUE(dlg->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(dlg->isVisible()) << "the new flag leaves the window on the screen";
}

TEST_F(Openers, VolumeStaysWithinItsBounds) {
    dlg->StartMessageCount();
    DeliverEvent(UM_SMS_READ, SmsReadEvent{SmsReadStep::Count, 0});
    Deliver(UM_VOLUME, 0, -1);  // no level known yet
    dlg->VolumeUp();
    EXPECT_EQ(card->volumesSent, std::vector<int>{0});
    card->volumesSent.clear();
    for (int i = 0; i < 5; ++i) dlg->VolumeUp();
    EXPECT_EQ(card->volumesSent, (std::vector<int>{1, 2, 3, 4, 4}));
    card->volumesSent.clear();
    for (int i = 0; i < 5; ++i) dlg->VolumeDown();
    dlg->VolumeDown();
    EXPECT_EQ(card->volumesSent, (std::vector<int>{3, 2, 1, 0, 0, 0}));
}

TEST_F(Openers, VolumeChangesOnlyWhenIdleOrInACall) {
    ReachIdle(2);
    const std::pair<WPARAM, bool> rows[] = {{3, true}, {4, true}, {1, false}, {2, false}, {6, false}};
    for (const auto& [kind, allowed] : rows) {
        card->volumesSent.clear();
        Report(ActivityEvent{static_cast<ActivityKind>(kind), ActivityPhase::Begins});
        dlg->VolumeUp();
        EXPECT_EQ(card->volumesSent.size(), allowed ? 1u : 0u) << "kind " << kind;
        Report(ActivityEvent{static_cast<ActivityKind>(kind), ActivityPhase::Ends});
    }
}

TEST_F(Openers, SettingsSheetStoresWhatChanged) {
    ReachIdle();
    windows->sheet = [](SheetValues& v, const SheetTakeOver&) {
        v.skin = "green";
        v.minSignal = 12;
        return true;
    };
    dlg->OpenSettings();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], QStringLiteral("皮肤设置将在程序下一次启动时生效！"));
    EXPECT_EQ(settings.skin_path, "green");
    EXPECT_EQ(settings.MinSignalVar, 12);

    boxes.clear();
    windows->sheet = [](SheetValues& v, const SheetTakeOver&) {
        v.ring = "other.wav";
        return false;  // cancelled
    };
    dlg->OpenSettings();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(settings.ring_path, "ring.wav");
}

TEST_F(Openers, SettingsTakenOverByApplyAreNotAnnouncedAgainOnOk) {
    ReachIdle();
    windows->sheet = [](SheetValues& v, const SheetTakeOver& apply) {
        v.skin = "green";
        apply(v);  // the sheet has told the user about the skin itself
        v.checkCount = 7;
        return true;
    };
    dlg->OpenSettings();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(settings.skin_path, "green");
    EXPECT_EQ(settings.CheckSignalVar, 7);
}

TEST_F(Openers, UnreadableSkinLeavesAPlainWindowThatWorks) {
    MakeWindow(dir_.filePath("no-such-skin/main.000"));
    ReachIdle();
    dlg->OpenSmsSend();
    EXPECT_EQ(dlg->currentPage(), kPageSmsSend);
    Ring("13800138000");
    EXPECT_EQ(dlg->currentPage(), kPageHome);
    EXPECT_EQ(dlg->activity(), kActivityRinging);
}

} // namespace
} // namespace nb::test
