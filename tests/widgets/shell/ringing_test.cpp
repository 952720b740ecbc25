// Incoming calls: ringing, answering, rejecting and missing them.
#include "hub_fixture.h"
#include "core/platform/alert.h"
#include "gui/shell/tray_menu.h"

#include <fstream>
#include <future>

namespace nb::test {
namespace {

class Ringing : public HubTest {
protected:
    void AddContact(const std::string& number, const std::string& first, const std::string& last) {
        ContactRecord c;
        c.MobilePhone = number;
        c.FirstName = first;
        c.LastName = last;
        std::string key;
        ASSERT_EQ(ContactsTable.AddRecord(c, key), 1);
    }
};

TEST_F(Ringing, RingsRightAfterStartUpNeitherRingNorEnterRinging) {
    dlg->StartMessageCount();
    DeliverEvent(UM_SMS_READ, SmsReadEvent{SmsReadStep::Count, 0});
    Deliver(UM_VOLUME, 0, 2);
    dlg->OpenCall();
    now += 3;  // exactly 3 s is still within the grace
    Ring(" 13800138000");
    Ring(" 13800138000");
    EXPECT_EQ(dlg->activity(), kActivityIdle);
    EXPECT_TRUE(sound->plays.empty());
    EXPECT_FALSE(dlg->ring().ringStarted());
    EXPECT_EQ(dlg->currentPage(), kPageHome);
    EXPECT_EQ(dlg->ring().callerNumber(), "13800138000");
    EXPECT_FALSE(Shown("PHONE"));
}

TEST_F(Ringing, FirstRingArmsTheDisplaySecondShowsIt) {
    ReachIdle();
    AddContact("13800138000", "San", "Zhang");
    Ring("");  // the RING line comes before the caller id
    EXPECT_EQ(dlg->activity(), kActivityRinging);
    ASSERT_EQ(sound->plays.size(), 1u);
    EXPECT_EQ(sound->plays[0].path, "ring.wav");
    EXPECT_TRUE(sound->plays[0].loop);
    EXPECT_TRUE(dlg->ring().ringPlaying());
    EXPECT_FALSE(Shown("PHONE"));

    Ring(" 13800138000");
    EXPECT_TRUE(Shown("PHONE"));
    EXPECT_EQ(Label("NUM"), QStringLiteral("13800138000"));
    EXPECT_EQ(Label("NAME"), QStringLiteral("Zhang San"));
    EXPECT_EQ(sound->plays.size(), 1u);  // the ring tone is started once per call
}

TEST_F(Ringing, CallerNumberLosesTheBlanksAroundIt) {
    ReachIdle();
    AddContact("13912345678", "Si", "Li");
    for (const char* raw : {" 13912345678", "13912345678 ", "\t 13912345678  "}) {
        Ring(raw);
        EXPECT_EQ(dlg->ring().callerNumber(), "13912345678") << '"' << raw << '"';
        EXPECT_EQ(dlg->ring().callerName(), "Li Si");
    }
    Ring("   ");  // a withheld number keeps what is known
    EXPECT_EQ(dlg->ring().callerNumber(), "13912345678");
    dlg->Answer();
    EXPECT_EQ(Page(kPageIncomingCall)->answeredNumber, "13912345678");
    // The page stores the call's length in the row the ticket names.
    StoreWorker().RecordLength(PhoneReceptYesTable, Page(kPageIncomingCall)->answeredRecord, 65);
    const auto rows = AllRows(PhoneReceptYesTable);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].MobilePhone, "13912345678");
    EXPECT_EQ(rows[0].Notes, "00:01:05");
}

// The store's worker still busy with earlier work (rows waiting for a
// locked file): the call rings and shows its number at once, and the name
// follows once the worker comes to it.
TEST_F(Ringing, AStoreBusyWithEarlierWorkHoldsUpOnlyTheName) {
    ReachIdle();
    AddContact("13800138000", "San", "Zhang");
    std::promise<void> release;
    StoreWorker().Run([held = release.get_future().share()] { held.wait(); });
    DeliverEvent(UM_RING, RingEvent{" 13800138000"});
    DeliverEvent(UM_RING, RingEvent{" 13800138000"});
    Pump();
    EXPECT_EQ(dlg->activity(), kActivityRinging);
    EXPECT_EQ(sound->plays.size(), 1u);
    EXPECT_TRUE(Shown("PHONE"));
    EXPECT_EQ(Label("NUM"), QStringLiteral("13800138000"));
    EXPECT_TRUE(Label("NAME").isEmpty());
    EXPECT_TRUE(dlg->callerNamePending());
    release.set_value();
    WaitForCallerName(*dlg);
    EXPECT_EQ(Label("NAME"), QStringLiteral("Zhang San"));
}

// A phone book the program cannot read: the store says why, the call rings
// on without a name, and the program goes on.
TEST_F(Ringing, AFailingStoreLeavesTheRingWithoutAName) {
    ReachIdle();
    std::vector<std::string> alerts;
    SetAlertHandler([&alerts](const std::string& text, AlertIcon) { alerts.push_back(text); });
    {
        std::ofstream junk(dir_.filePath("db1.mdb").toStdString(), std::ios::binary | std::ios::trunc);
        junk << std::string(8192, '\x5a');
    }
    Ring(" 13800138000");
    Ring(" 13800138000");
    SetAlertHandler(nullptr);
    EXPECT_EQ(dlg->activity(), kActivityRinging);
    EXPECT_EQ(sound->plays.size(), 1u);
    EXPECT_TRUE(Shown("PHONE"));
    EXPECT_EQ(Label("NUM"), QStringLiteral("13800138000"));
    EXPECT_TRUE(Label("NAME").isEmpty());
    ASSERT_EQ(alerts.size(), 1u) << "one look-up for one caller";
    EXPECT_NE(alerts[0].find("not a database"), std::string::npos) << alerts[0];
}

TEST_F(Ringing, FailedRingToneLeavesRingPlayingOff) {
    ReachIdle();
    sound->starts = false;
    Ring(" 1");
    EXPECT_EQ(dlg->activity(), kActivityRinging);
    EXPECT_TRUE(dlg->ring().ringStarted());
    EXPECT_FALSE(dlg->ring().ringPlaying());
}

TEST_F(Ringing, AnsweringHandsOverTheCallerAndRecordsIt) {
    ReachIdle();
    AddContact("13800138000", "San", "Zhang");
    Ring("");
    Ring(" 13800138000");
    dlg->Answer();
    RecordingPage* page = Page(kPageIncomingCall);
    EXPECT_EQ(page->answeredName, "Zhang San");
    EXPECT_EQ(page->answeredNumber, "13800138000");
    EXPECT_EQ(page->prepares, 1);
    EXPECT_EQ(dlg->activity(), kActivityAnsweredCall);
    EXPECT_EQ(dlg->currentPage(), kPageIncomingCall);
    EXPECT_EQ(sound->stops, 1);
    EXPECT_TRUE(dlg->ring().callerNumber().empty());
    const auto rows = AllRows(PhoneReceptYesTable);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].MobilePhone, "13800138000");
    EXPECT_EQ(rows[0].FirstName, "Zhang San");
    EXPECT_EQ(rows[0].SmsTime.size(), 17u);  // yy-mm-dd,HH:MM:SS
    EXPECT_EQ(Rows(PhoneReceptNoTable), 0);

    Ring(" 13800138000");  // a ring during the answered call is ignored
    EXPECT_EQ(dlg->activity(), kActivityAnsweredCall);
    EXPECT_EQ(dlg->currentPage(), kPageIncomingCall);
    EXPECT_TRUE(dlg->ring().callerNumber().empty());

    dlg->HangUp();
    Pump();
    EXPECT_EQ(page->Messages().back(), UM_HANGUP);
}

TEST_F(Ringing, AnswerOnlyWhileRinging) {
    ReachIdle();
    dlg->Answer();
    EXPECT_EQ(dlg->currentPage(), kPageHome);
    EXPECT_EQ(Rows(PhoneReceptYesTable), 0);
    // Nor while the data connection holds the card.
    Page(kPageDialup)->connected = true;
    Deliver(UM_NET_STATE);
    Ring("");
    Ring(" 13800138000");
    ASSERT_EQ(dlg->activity(), kActivityRinging);
    dlg->Answer();
    EXPECT_EQ(dlg->currentPage(), kPageHome);
    EXPECT_EQ(Rows(PhoneReceptYesTable), 0);
}

TEST_F(Ringing, RejectingWritesHangUpOnceRecordsItAndMutesRings) {
    ReachIdle();
    Ring("");
    Ring(" 13800138000");
    dlg->HangUp();
    EXPECT_EQ(card->rejects, 1);
    EXPECT_EQ(dlg->activity(), kActivityIdle);
    EXPECT_EQ(sound->stops, 1);
    EXPECT_FALSE(Shown("PHONE"));
    EXPECT_TRUE(Label("NUM").isEmpty());
    const auto rows = AllRows(PhoneReceptNoTable);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].MobilePhone, "13800138000");

    dlg->HangUp();  // nothing rings any more
    EXPECT_EQ(card->rejects, 1);

    now += 3;
    Ring(" 13800138000");
    EXPECT_EQ(dlg->activity(), kActivityIdle);
    EXPECT_EQ(sound->plays.size(), 1u);
    now += 1;
    Ring(" 13800138000");
    EXPECT_EQ(dlg->activity(), kActivityRinging);
    EXPECT_EQ(sound->plays.size(), 2u);
}

TEST_F(Ringing, MissedCallIsRecordedShownAndDropsRingsForFourSeconds) {
    ReachIdle();
    Ring("");
    Ring(" 13800138000");
    Deliver(UM_MISSED_CALL);
    EXPECT_EQ(dlg->activity(), kActivityIdle);
    EXPECT_EQ(sound->stops, 1);
    EXPECT_EQ(Label("NUM"), QStringLiteral("13800138000"));
    EXPECT_EQ(Label("NAME"), QStringLiteral("呼叫无应答！"));
    EXPECT_TRUE(Shown("PHONE"));
    const auto rows = AllRows(PhoneReceptNoTable);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].MobilePhone, "13800138000");
    EXPECT_TRUE(dlg->ring().callerNumber().empty());

    now += 4;
    Ring(" 13700000000");
    EXPECT_EQ(dlg->activity(), kActivityIdle);
    EXPECT_TRUE(dlg->ring().callerNumber().empty());
    now += 1;
    Ring(" 13700000000");
    EXPECT_EQ(dlg->activity(), kActivityRinging);
    EXPECT_EQ(dlg->ring().callerNumber(), "13700000000");
}

TEST_F(Ringing, TheMissedCallTextGoesWhenTheUserNextActs) {
    ReachIdle();
    Ring(" 13800138000");
    Deliver(UM_MISSED_CALL);
    ASSERT_EQ(Label("NAME"), QStringLiteral("呼叫无应答！"));
    now += 10;
    Deliver(UM_SMS_COUNT, 1);  // the card's news is no act of the user's
    EXPECT_TRUE(Shown("PHONE"));
    dlg->OnSkinClick(QStringLiteral("v_up"));
    EXPECT_FALSE(Shown("PHONE"));
    EXPECT_TRUE(Label("NUM").isEmpty());
    EXPECT_TRUE(Label("NAME").isEmpty());
    EXPECT_EQ(AllRows(PhoneReceptNoTable).size(), 1u) << "the list still has it";

    Ring(" 13800138000");
    Deliver(UM_MISSED_CALL);
    dlg->OnCommand(kCmdHistory);
    EXPECT_FALSE(Shown("PHONE"));
}

TEST_F(Ringing, AWithheldCallerIsAnUnknownNumber) {
    ReachIdle();
    Ring("");
    Ring("");
    EXPECT_TRUE(Shown("PHONE"));
    EXPECT_EQ(Label("NUM"), QStringLiteral("未知号码"));
    Deliver(UM_MISSED_CALL);
    EXPECT_EQ(Label("NUM"), QStringLiteral("未知号码"));
    const auto rows = AllRows(PhoneReceptNoTable);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].MobilePhone, "") << "the list stores no made-up number";
}

TEST_F(Ringing, HangUpGoesToThePageThatHoldsTheCall) {
    ReachIdle();
    Report(ActivityEvent{ActivityKind::OutgoingCall, ActivityPhase::Begins});
    dlg->HangUp();
    Pump();
    EXPECT_EQ(Page(kPageCall)->Messages(), std::vector<UINT>{UM_HANGUP});
    EXPECT_EQ(card->rejects, 0);
}

TEST_F(Ringing, NoHangUpWithoutACard) {
    dlg->EnterNoCard();
    now += 10;
    Ring(" 1");
    dlg->HangUp();
    dlg->Answer();
    EXPECT_EQ(card->rejects, 0);
    EXPECT_EQ(Rows(PhoneReceptNoTable), 0);
    EXPECT_EQ(Rows(PhoneReceptYesTable), 0);
}

TEST_F(Ringing, NewMessageShowsTheIndicatorPlaysOnceAndReachesTheReadPage) {
    ReachIdle();
    Deliver(UM_NEW_SMS);
    EXPECT_TRUE(Shown("SMS_GET"));
    ASSERT_EQ(sound->plays.size(), 1u);
    EXPECT_EQ(sound->plays[0].path, "sms.wav");
    EXPECT_FALSE(sound->plays[0].loop);
    dlg->OpenSmsRead();
    Deliver(UM_NEW_SMS);
    Pump();
    EXPECT_EQ(Page(kPageSmsRead)->Messages(), (std::vector<UINT>{UM_SMS_READ_SHOW, UM_NEW_SMS}));
}

} // namespace
} // namespace nb::test
