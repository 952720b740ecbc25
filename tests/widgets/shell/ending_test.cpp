// The tray icon's clicks, the two ways the program ends, and what may stop
// it from ending.
#include "hub_fixture.h"

#include "gui/shell/tray_icon.h"
#include "gui/shell/tray_menu.h"
#include "gui/skin/skin_object.h"

namespace nb::test {
namespace {

class Ending : public HubTest {
protected:
    void SetUp() override {
        // Has to come first: it makes the window that the next line connects to.
        HubTest::SetUp();
        QObject::connect(dlg.get(), &CMainDlg::Ended, [this](int r) { ended = r; });
    }
    void Tray(LPARAM mouse) { Deliver(UM_TRAY, kTrayIconId, mouse); }
    // Stays -1 until the window reports its end, so an end with result 0 can be told from none.
    int ended = -1;
};

TEST_F(Ending, LeftClickHidesAndShowsTheWindowWithItsHistoryList) {
    ReachIdle();
    dlg->show();
    Deliver(UM_SHOW_HISTORY, 2);
    ASSERT_TRUE(dlg->historyList()->isVisible());
    // One button does both: the first click hides the window and its open list, the second shows
    // them again. The middle button is ignored.
    Tray(kTrayLeftButtonDown);
    EXPECT_TRUE(dlg->hiddenToTray());
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->historyList()->isVisible());
    Tray(kTrayLeftButtonDown);
    EXPECT_FALSE(dlg->hiddenToTray());
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(dlg->historyList()->isVisible());
    Tray(kTrayMiddleButtonDown);
    EXPECT_FALSE(dlg->hiddenToTray());
}

TEST_F(Ending, TheWindowComesBackFromTheTrayWhereItWas) {
    ReachIdle();
    dlg->show();
    dlg->move(123, 77);
    const QPoint at = dlg->pos();
    Tray(kTrayLeftButtonDown);
    ASSERT_TRUE(dlg->hiddenToTray());
    // The position has to be taken when the window hides. A move made while it is hidden must not
    // replace it.
    dlg->move(0, 0);  // a window manager placing a window shown anew
    Tray(kTrayLeftButtonDown);
    EXPECT_EQ(dlg->pos(), at);

    // Also when something happening brings it back, and after a minimise.
    dlg->OnCommand(kCmdSendSms);
    Tray(kTrayLeftButtonDown);
    dlg->move(0, 0);
    Deliver(UM_SHOW_MAIN);
    EXPECT_EQ(dlg->pos(), at);
}

TEST_F(Ending, TrayIsIgnoredDuringADial) {
    ReachIdle();
    dlg->show();
    Report(ActivityEvent{ActivityKind::Dialup, ActivityPhase::Begins});
    // Neither button may act while the state is a dial. Once ReachIdle has run, the report above
    // is what puts the window in that state.
    Tray(kTrayLeftButtonDown);
    Tray(kTrayRightButtonDown);  // would open the menu
    EXPECT_FALSE(dlg->hiddenToTray());
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(Ending, ShowMainBringsTheWindowBack) {
    ReachIdle();
    dlg->OpenPhoneBook();
    Tray(kTrayLeftButtonDown);
    // The phone book is hidden directly here, not by the window. UM_SHOW_MAIN must bring back an
    // open list as well as the main window.
    dlg->phoneBook()->hide();
    Deliver(UM_SHOW_MAIN);
    EXPECT_FALSE(dlg->hiddenToTray());
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(dlg->phoneBook()->isVisible());
}

TEST_F(Ending, SystemCloseIsIgnoredAndExitCloses) {
    ReachIdle();
    // With a tray icon present a close from the system does nothing, even after the event loop has
    // run; ending takes the exit command.
    dlg->OnSystemClose();
    Pump();
    EXPECT_EQ(ended, -1);
    EXPECT_FALSE(dlg->ending());

    dlg->OnCommand(kCmdExit);
    EXPECT_EQ(ended, -1);  // a close request is posted
    Pump();
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(card->monitorStops, 1);
    EXPECT_EQ(card->portCloses, 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Ending, TitleButtonsHideToTheTrayAndExit) {
    ReachIdle();
    dlg->show();
    dlg->skin().FindObject(QStringLiteral("WIN_MIN"))->click();
    EXPECT_TRUE(dlg->hiddenToTray());
    EXPECT_FALSE(dlg->isVisible());
    // The exit button is clicked while the window is hidden, so ending must not depend on its
    // being visible.
    dlg->skin().FindObject(QStringLiteral("WIN_EXIT"))->click();
    Pump();
    EXPECT_EQ(ended, 0);
}

TEST_F(Ending, WithoutATraySystemCloseIsTheWayOut) {
    // The fake reads this flag when the tray icon is made, so it has to be set before that.
    windows->trayPresent = false;
    ReachIdle();
    dlg->OnSystemClose();
    EXPECT_EQ(ended, 0);
}

TEST_F(Ending, CloseDuringADialOnlyTellsTheDialupPage) {
    ReachIdle();
    Report(ActivityEvent{ActivityKind::Dialup, ActivityPhase::Begins});
    dlg->RequestClose();
    Pump();
    EXPECT_EQ(ended, -1);
    // The page gets exactly one message and the monitor keeps running. Once the dial has ended,
    // the same request ends the program at once, without a turn of the event loop.
    EXPECT_EQ(Page(kPageDialup)->Messages(), std::vector<UINT>{UM_CLOSE_WHILE_DIALLING});
    EXPECT_EQ(card->monitorStops, 0);
    Report(ActivityEvent{ActivityKind::Dialup, ActivityPhase::Ends});
    dlg->RequestClose();
    EXPECT_EQ(ended, 0);
}

TEST_F(Ending, CloseHangsUpTheAnsweredCallBeforeThePortCloses) {
    ReachIdle();
    Ring(" 13800138000");
    dlg->Answer();
    // Drops what answering the call sent to the page, so that the comparison below sees only what
    // closing sends.
    Page(kPageIncomingCall)->received.clear();
    dlg->RequestClose();
    EXPECT_EQ(Page(kPageIncomingCall)->Messages(), std::vector<UINT>{UM_HANGUP});  // sent, not posted
    EXPECT_EQ(dlg->activity(), kActivityIdle);
    EXPECT_EQ(card->portCloses, 1);
    EXPECT_EQ(ended, 0);
}

TEST_F(Ending, CloseWhileConnectedHangsUpQuietlyInsteadOfClosingThePort) {
    ReachIdle();
    // The page holds the connection state; UM_NET_STATE only tells the window to ask for it. The
    // flag must therefore be set before the message is delivered.
    Page(kPageDialup)->connected = true;
    Deliver(UM_NET_STATE);
    dlg->RequestClose();
    // The fake page clears its connected flag on this message, which is how the window comes to
    // find the connection gone.
    EXPECT_EQ(Page(kPageDialup)->Messages(), std::vector<UINT>{UM_QUIET_HANGUP});
    EXPECT_EQ(card->portCloses, 0);
    EXPECT_FALSE(dlg->connected());
}

TEST_F(Ending, PortFailureGoesWithoutTheCardOnceWhateverTheWindowDoes) {
    ReachIdle();
    dlg->OpenPhoneBook();
    Report(ActivityEvent{ActivityKind::OutgoingCall, ActivityPhase::Begins});
    Deliver(UM_PORT_FAILED);
    Deliver(UM_PORT_FAILED);
    // A ring may still come in after the port has failed. It must open no call, so the state stays
    // idle.
    DeliverEvent(UM_RING, RingEvent{});
    EXPECT_EQ(ended, -1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(dlg->noCard());
    EXPECT_TRUE(dlg->watchingForCard());
    EXPECT_EQ(dlg->activity(), kActivityIdle);
    EXPECT_EQ(dlg->statusText(), "通信端口已经失效！请插回上网卡");
    // The lists stay; the call ends by its own failed wait once the port is closed.
    EXPECT_TRUE(dlg->phoneBookOpen());
    EXPECT_EQ(card->monitorStops, 1);
    EXPECT_EQ(card->portCloses, 1);
    EXPECT_EQ(card->watches, 1);
    EXPECT_TRUE(Page(kPageCall)->received.empty());  // no call is hung up
}

TEST_F(Ending, PortFailureWithoutACardLeavesTheMonitorAlone) {
    // The card is already given up when the port fails, so there is no monitor to stop, but the
    // card is watched for once.
    dlg->EnterNoCard();
    Deliver(UM_PORT_FAILED);
    EXPECT_EQ(ended, -1);
    EXPECT_EQ(card->monitorStops, 0);
    EXPECT_EQ(card->watches, 1);
}

TEST_F(Ending, CardBackRunsTheChecksAndIsWatchedForAgainWhenItsPortStaysShut) {
    ReachIdle();
    // Results of the checks in turn: the first finds the port shut, the second opens it. There is
    // no entry for a third check, so the window must not run one.
    std::vector<bool> opens{false, true};
    int checks = 0;
    dlg->SetCardReturn([&] {
        const bool opened = opens[static_cast<std::size_t>(checks++)];
        // The check has to take the window out of the no-card state itself before it returns true;
        // the return value only decides whether the watch starts again.
        if (opened) dlg->LeaveNoCard();
        return opened;
    });
    Deliver(UM_CARD_BACK);  // not watching: a late report
    EXPECT_EQ(checks, 0);
    Deliver(UM_PORT_FAILED);
    // The report stops the first watch and runs the check. As the port stays shut, a second watch
    // starts, so watches is 2 while only one is running.
    Deliver(UM_CARD_BACK);
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(dlg->watchingForCard());
    EXPECT_EQ(card->watches, 2);
    Deliver(UM_CARD_BACK);
    EXPECT_EQ(checks, 2);
    EXPECT_FALSE(dlg->watchingForCard());
    EXPECT_FALSE(dlg->noCard());
    EXPECT_EQ(card->watchStops, 2);
    // Pulled again: told again.
    Deliver(UM_PORT_FAILED);
    EXPECT_EQ(card->watches, 3);
    dlg->RequestClose();
    // Two watches ended with a card coming back and the third ends with the close, so no watch
    // outlives the window.
    EXPECT_EQ(card->watchStops, 3);
}


TEST_F(Ending, SpeedWindowFollowsTheConnection) {
    ReachIdle();
    Page(kPageDialup)->connected = true;
    Deliver(UM_NET_STATE);
    EXPECT_EQ(windows->graphClears, 1);
    // Connecting clears the graph but does not bring up the speed window; that takes the command.
    // Losing the connection hides it again.
    EXPECT_TRUE(dlg->speedWindowHidden());
    dlg->OnCommand(kCmdSpeedWindow);
    EXPECT_FALSE(dlg->speedWindowHidden());
    Page(kPageDialup)->connected = false;
    Deliver(UM_NET_STATE);
    EXPECT_TRUE(dlg->speedWindowHidden());
    EXPECT_FALSE(Shown("CONNECT"));
}

} // namespace
} // namespace nb::test
