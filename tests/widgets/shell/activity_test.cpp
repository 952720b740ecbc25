// The activity state: what each report leads to, the start-up cycle, and
// the messages held back while start-up runs.
#include "hub_fixture.h"

#include <QElapsedTimer>

namespace nb::test {
namespace {

// The casts let the table try numbers outside the enums. Phase 10 leads to the kind's own state
// and phase 11 to idle, but only for kinds that are known; an unknown kind or phase gives no next
// state.
TEST(ActivityTable, EveryReportKindAndPhase) {
    struct Row {
        WPARAM kind;
        LPARAM phase;
        // Empty means that the report leaves the state as it is, which is not the same as going to
        // idle.
        std::optional<int> next;
    };
    const Row rows[] = {
        {1, 10, kActivitySmsSend},       {2, 10, kActivitySmsRead},
        {3, 10, kActivityOutgoingCall},  {4, 10, kActivityAnsweredCall},
        {6, 10, kActivityDialup},        {1, 11, kActivityIdle},
        {6, 11, kActivityIdle},          {5, 10, std::nullopt},
        {0, 10, std::nullopt},           {7, 11, std::nullopt},
        {1, 12, std::nullopt},           {2, 0, std::nullopt},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ActivityAfterReport({static_cast<ActivityKind>(r.kind), static_cast<ActivityPhase>(r.phase)}), r.next)
            << "kind " << r.kind << " phase " << r.phase;
}

using HubActivity = HubTest;

TEST_F(HubActivity, StartUpCountThenVolumeThenIdle) {
    dlg->StartMessageCount();
    EXPECT_EQ(dlg->activity(), kActivityStartupCount);
    EXPECT_EQ(card->countStarts, 1);

    DeliverEvent(UM_SMS_READ, SmsReadEvent{SmsReadStep::Started});  // only the count concerns the main window
    EXPECT_EQ(dlg->activity(), kActivityStartupCount);
    EXPECT_EQ(card->volumeStarts, 0);

    // The answer to the count does two things: it shows the indicator, as 3 is more than zero, and
    // it starts the volume query, the next step of start-up.
    DeliverEvent(UM_SMS_READ, SmsReadEvent{SmsReadStep::Count, 3});
    EXPECT_EQ(dlg->activity(), kActivityVolumeQuery);
    EXPECT_EQ(card->volumeStarts, 1);
    EXPECT_TRUE(Shown("SMS_GET"));

    Deliver(UM_VOLUME, 0, 3);
    EXPECT_EQ(dlg->activity(), kActivityIdle);
    EXPECT_EQ(dlg->volume(), 3);
}

TEST_F(HubActivity, CountOfZeroHidesTheMessageIndicator) {
    Deliver(UM_SMS_COUNT, 2);
    ASSERT_TRUE(Shown("SMS_GET"));
    dlg->StartMessageCount();
    DeliverEvent(UM_SMS_READ, SmsReadEvent{SmsReadStep::Count, 0});
    EXPECT_FALSE(Shown("SMS_GET"));
    Deliver(UM_SMS_COUNT, 1);
    EXPECT_TRUE(Shown("SMS_GET"));
    // WPARAM is unsigned, so -1 arrives as its largest value. The window must read it as signed
    // again; taken as it comes, it would look like a huge count and show the indicator.
    Deliver(UM_SMS_COUNT, static_cast<WPARAM>(-1));
    EXPECT_FALSE(Shown("SMS_GET"));
}

TEST_F(HubActivity, UnansweredStartUpQueriesDoNotLeaveTheWindowBusy) {
    dlg->StartMessageCount();
    // A query that gets no answer moves start-up on one step, just as an answer would. Otherwise
    // the window would stay in the counting state.
    DeliverEvent(UM_TIMED_OUT, TransactionEndEvent{Transaction::MessageRead});
    EXPECT_EQ(dlg->activity(), kActivityVolumeQuery);
    EXPECT_EQ(card->volumeStarts, 1);
    DeliverEvent(UM_TIMED_OUT, TransactionEndEvent{Transaction::VolumeQuery});
    EXPECT_EQ(dlg->activity(), kActivityIdle);
    // -1 stands for a volume that was never read.
    EXPECT_EQ(dlg->volume(), -1);

    dlg->StartMessageCount();
    // A failed wait leads on in the same way as a time-out.
    DeliverEvent(UM_WAIT_FAILED, TransactionEndEvent{Transaction::MessageRead});
    EXPECT_EQ(dlg->activity(), kActivityVolumeQuery);
}

TEST_F(HubActivity, TimeOutsOfOtherWorkChangeNothing) {
    ReachIdle();
    // The state is now a message read begun by a page. The time-out of a message read is the same
    // event that ends the start-up count, so the window has to look at its own state before acting
    // on it.
    Report(ActivityEvent{ActivityKind::MessageRead, ActivityPhase::Begins});
    DeliverEvent(UM_TIMED_OUT, TransactionEndEvent{Transaction::VolumeQuery});
    DeliverEvent(UM_TIMED_OUT, TransactionEndEvent{Transaction::MessageRead});
    EXPECT_EQ(dlg->activity(), kActivitySmsRead);
}

TEST_F(HubActivity, PageReportsSetTheState) {
    ReachIdle();
    Report(ActivityEvent{ActivityKind::OutgoingCall, ActivityPhase::Begins});
    EXPECT_EQ(dlg->activity(), kActivityOutgoingCall);
    // The phase alone would lead to idle. That the call's state survives shows that the kind is
    // checked too.
    Report(ActivityEvent{static_cast<ActivityKind>(9), ActivityPhase::Ends});  // no page reports kind 9
    EXPECT_EQ(dlg->activity(), kActivityOutgoingCall);
    Report(ActivityEvent{ActivityKind::OutgoingCall, ActivityPhase::Ends});
    EXPECT_EQ(dlg->activity(), kActivityIdle);
}

TEST_F(HubActivity, MessagesDuringStartUpWaitAndKeepTheirOrder) {
    // Only messages delivered to the window are held back. StartMessageCount is a direct call and
    // takes effect at once, which is why the state below is already the start-up count.
    dlg->DeferMessages(true);
    dlg->StartMessageCount();
    DeliverEvent(UM_SMS_READ, SmsReadEvent{SmsReadStep::Count, 1});
    Deliver(UM_VOLUME, 0, 4);
    EXPECT_EQ(dlg->activity(), kActivityStartupCount);
    EXPECT_EQ(card->volumeStarts, 0);
    // Lifting the hold handles the waiting messages before it returns; no event loop runs here.
    // The count has to go first, because it starts the volume query which the held 4 then answers.
    dlg->DeferMessages(false);
    EXPECT_EQ(card->volumeStarts, 1);
    EXPECT_EQ(dlg->activity(), kActivityIdle);
    EXPECT_EQ(dlg->volume(), 4);
}

TEST_F(HubActivity, PostedMessagesArriveThroughTheEventLoop) {
    dlg->StartMessageCount();
    // Both messages are queued before either is handled. The two ways of posting must keep one
    // common order, or the volume would arrive while the count is still awaited.
    ASSERT_TRUE(PostEvent(dlg->handle(), UM_SMS_READ, SmsReadEvent{SmsReadStep::Count, 0}));
    ASSERT_TRUE(PostMessage(dlg->handle(), UM_VOLUME, 0, 1));
    Pump();
    EXPECT_EQ(dlg->activity(), kActivityIdle);
    EXPECT_EQ(dlg->volume(), 1);
}

TEST_F(HubActivity, NoCardShowsTheStatusAndKeepsTheWindowUsable) {
    dlg->SetStatusText("通信端口不能使用！");
    dlg->EnterNoCard();
    EXPECT_TRUE(dlg->noCard());
    EXPECT_TRUE(Shown("RUIM"));
    EXPECT_TRUE(Shown("MENU_MAIN"));
    EXPECT_EQ(Label("INFOR"), QStringLiteral("通信端口不能使用！"));
    EXPECT_EQ(dlg->currentPage(), kPageHome);
    // Without a card the timer must start no poll, as the count of 0 shows.
    dlg->OnSignalTimer();
    Pump();
    EXPECT_EQ(card->polls, 0);
}

TEST_F(HubActivity, SignalPollFeedsTheMeterOnlyWhenIdleWithACard) {
    ReachIdle();
    // A reading of 16 lights the bars up to s4 and shows as 4/8 in the tooltip; 99 lights none and
    // shows as 0/8.
    card->nextPoll = {CardLink::SignalPoll::Reading, 16};
    dlg->OnSignalTimer();
    Pump();
    EXPECT_TRUE(Shown("signal"));
    EXPECT_TRUE(Shown("s4"));
    EXPECT_FALSE(Shown("s5"));

    card->nextPoll = {CardLink::SignalPoll::Reading, 99};
    dlg->OnSignalTimer();
    Pump();
    EXPECT_FALSE(Shown("s1"));

    // The tray's tooltip follows the readings.
    ASSERT_TRUE(dlg->AddTrayIcon());
    // The icon is added after the reading of 99, yet its first tooltip already shows that reading:
    // the window keeps the last level for it.
    EXPECT_NE(windows->tray->tip.find("信号：0/8"), std::string::npos) << windows->tray->tip;
    card->nextPoll = {CardLink::SignalPoll::Reading, 16};
    dlg->OnSignalTimer();
    Pump();
    EXPECT_NE(windows->tray->tip.find("信号：4/8"), std::string::npos) << windows->tray->tip;
    card->nextPoll = {CardLink::SignalPoll::Reading, 99};
    dlg->OnSignalTimer();
    Pump();

    card->nextPoll = {CardLink::SignalPoll::NoReading, 0};
    dlg->OnSignalTimer();
    Pump();
    // Readings of 16, 99, 16 and 99 and one poll without a reading make 5. The count must stay
    // there once a send has begun.
    EXPECT_EQ(card->polls, 5);

    Report(ActivityEvent{ActivityKind::MessageSend, ActivityPhase::Begins});
    dlg->OnSignalTimer();
    Pump();
    EXPECT_EQ(card->polls, 5);
}

TEST_F(HubActivity, SignalPollThatOverrunsGoesWithoutTheCardOnce) {
    ReachIdle();
    int ended = -1;
    QObject::connect(dlg.get(), &CMainDlg::Ended, [&](int r) { ended = r; });
    // The fake now never reports an answer, so the poll can end only by running over its time.
    card->answerPolls = false;
    dlg->OnSignalTimer();
    // The window goes on while the card keeps quiet; the next tick starts no
    // second query over the first.
    EXPECT_TRUE(dlg->signalPollRunning());
    dlg->OnSignalTimer();
    EXPECT_EQ(card->polls, 1);
    // The overrun is timed by the real clock, so the loop runs events until the window gives up on
    // the card. The bound of 5 seconds lets a broken time-out fail the checks below instead of
    // hanging the test.
    QElapsedTimer waited;
    waited.start();
    while (!dlg->noCard() && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // A second report of the same loss must change nothing: the monitor is still stopped once and
    // the card watched for once.
    Deliver(UM_PORT_FAILED);  // the port's reader noticed as well
    Pump();
    EXPECT_EQ(ended, -1);
    EXPECT_EQ(card->pollsAbandoned, 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(dlg->noCard());
    EXPECT_EQ(card->monitorStops, 1);
    EXPECT_EQ(card->watches, 1);
}

TEST_F(HubActivity, ALateSignalAnswerIsNotTakenForTheNextPoll) {
    ReachIdle();
    card->answerPolls = false;
    dlg->OnSignalTimer();
    // Set after the poll has begun and still shown below, so the reading is fetched when the
    // answer is reported, not when the query starts.
    card->nextPoll = {CardLink::SignalPoll::Reading, 16};
    // The first parameter is the number of the poll. Only poll 1 has been started, so 7 must
    // neither end it nor reach the meter.
    Deliver(UM_SIGNAL_POLLED, 7, 1);  // no poll of that number runs
    EXPECT_TRUE(dlg->signalPollRunning());
    EXPECT_FALSE(Shown("signal"));
    Deliver(UM_SIGNAL_POLLED, card->polls, 1);
    EXPECT_FALSE(dlg->signalPollRunning());
    EXPECT_TRUE(Shown("s4"));
}

} // namespace
} // namespace nb::test
