// Which of the main window's events reach the desktop as notices, and what
// their actions open.
#include "desk_hub.h"

#include "core/store/message_pair.h"

#include <QTest>
#include <algorithm>
#include <future>

namespace nb::test {
namespace {

class NoticesHubTest : public DeskHubTest {
protected:
    std::string AddContact() {
        ContactRecord contact;
        contact.FirstName = "三";
        contact.LastName = "张";
        contact.MobilePhone = "13800138000";
        std::string key;
        EXPECT_EQ(ContactsTable.AddRecord(contact, key), 1);
        return ContactName(contact);
    }
    bool ReadPageAskedToRead() {
        const auto m = ReadPage()->Messages();
        return std::count(m.begin(), m.end(), UM_SMS_READ_SHOW) > 0;
    }
    // What the read page reports for a read that brought `message`.
    void PageReads(const MessagePair* message) {
        DeliverEvent(UM_ACTIVITY, ActivityEvent{ActivityKind::MessageRead, ActivityPhase::Begins});
        if (message) DeliverEvent(UM_SMS_ARRIVED, *message);
        DeliverEvent(UM_ACTIVITY, ActivityEvent{ActivityKind::MessageRead, ActivityPhase::Ends});
    }
};

TEST_F(NoticesHubTest, ANewMessageIsReadUnseenAndAnnouncedWithItsSenderAndFirstWords) {
    const std::string name = AddContact();
    ReachIdle(1);
    Deliver(UM_NEW_SMS);
    ASSERT_TRUE(ReadPageAskedToRead());
    EXPECT_EQ(dlg->currentPage(), kPageHome) << "the page reads without being shown";
    EXPECT_TRUE(notices->shown.empty()) << "nothing to say before the read";
    const MessagePair message{"13800138000", "今晚七点在老地方见，别忘了带上那本书和雨伞"};
    PageReads(&message);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices->shown.empty(); }, 30000)) << "named on the store's worker";
    ASSERT_EQ(notices->shown.size(), 1u);
    EXPECT_EQ(notices->shown[0],
              (DesktopNotice{name + " 的新短信", FirstWords(message.text), NoticeSubject::Message, "13800138000",
                             {NoticeAction::Reply, NoticeAction::View}}));
    EXPECT_EQ(dlg->activity(), kActivityIdle);

    Ring("13800138000");
    Ring("13800138000");
    Deliver(UM_MISSED_CALL);
    Deliver(UM_NET_LOST);
    ASSERT_EQ(notices->shown.size(), 4u);
    EXPECT_EQ(notices->shown[1].subject, NoticeSubject::Ring);
    EXPECT_EQ(notices->shown[1].body, name + " (13800138000)");
    EXPECT_EQ(notices->shown[2].title, "未接来电");
    EXPECT_EQ(notices->shown[2].body, name + " (13800138000)");
    EXPECT_EQ(notices->shown[3].title, "网络连接已断开");
}

TEST_F(NoticesHubTest, ARingIsAnnouncedOnceTheCardHasNamedTheCaller) {
    const std::string name = AddContact();
    ReachIdle();
    struct Call {
        std::vector<RingEvent> lines;  // as the card's monitor reports them
        std::string body;
    };
    const Call calls[] = {
        {{RingEvent{}, RingEvent{"13800138000", true}, RingEvent{}, RingEvent{"13800138000", true}},
         name + " (13800138000)"},
        {{RingEvent{}, RingEvent{"", true}, RingEvent{}, RingEvent{"", true}}, "未知号码"},
        // A card that never names the caller: the next RING tells.
        {{RingEvent{}, RingEvent{}, RingEvent{}}, "未知号码"},
    };
    for (const Call& call : calls) {
        notices->shown.clear();
        DeliverEvent(UM_RING, call.lines[0]);
        EXPECT_TRUE(notices->shown.empty()) << "the caller is not known yet";
        for (std::size_t i = 1; i < call.lines.size(); ++i) {
            DeliverEvent(UM_RING, call.lines[i]);
            WaitForCallerName(*dlg);
        }
        ASSERT_EQ(notices->shown.size(), 1u) << call.body;
        EXPECT_EQ(notices->shown[0].subject, NoticeSubject::Ring);
        EXPECT_EQ(notices->shown[0].body, call.body);
        Deliver(UM_MISSED_CALL);
        now += 10;  // past the quiet after a missed call
    }
}

class RingNoticeWaitTest : public NoticesHubTest {
protected:
    RingNoticeWaitTest() { ringNoticeWaitMs = 300; }
};

// The store's worker still busy with earlier work (rows waiting for a locked
// db1.mdb): the ring's notice waits for the name only so long, then tells
// the number alone; the name that comes later shows on the skin, not in a
// second notice.
TEST_F(RingNoticeWaitTest, ABusyStoreLetsTheRingBeToldByItsNumberAloneAndOnce) {
    const std::string name = AddContact();
    ReachIdle();
    std::promise<void> release;
    StoreWorker().Run([held = release.get_future().share()] { held.wait(); });
    DeliverEvent(UM_RING, RingEvent{});
    DeliverEvent(UM_RING, RingEvent{"13800138000", true});
    const bool toldAtOnce = !notices->shown.empty();
    const bool told = QTest::qWaitFor([&] { return !notices->shown.empty(); }, 10000);
    const bool namePending = dlg->callerNamePending();
    release.set_value();
    EXPECT_FALSE(toldAtOnce) << "the name may still come";
    ASSERT_TRUE(told);
    EXPECT_TRUE(namePending);
    EXPECT_EQ(notices->shown[0],
              (DesktopNotice{"来电", "13800138000", NoticeSubject::Ring, "13800138000", {NoticeAction::View}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->callerNamePending(); }, 10000));
    Pump();
    EXPECT_EQ(dlg->skin().LabelText(QStringLiteral("NAME")), QString::fromStdString(name));
    EXPECT_EQ(notices->shown.size(), 1u);
}

TEST_F(NoticesHubTest, AMessageThatCannotBeReadNowIsAnnouncedByTheCount) {
    ReachIdle(1);
    // The card is busy sending: no read can start.
    DeliverEvent(UM_ACTIVITY, ActivityEvent{ActivityKind::MessageSend, ActivityPhase::Begins});
    Deliver(UM_NEW_SMS);
    EXPECT_FALSE(ReadPageAskedToRead());
    ASSERT_EQ(notices->shown.size(), 1u);
    EXPECT_EQ(notices->shown[0], (DesktopNotice{"新短信", "RUIM卡上有 2 条未读短信", NoticeSubject::MessagesWaiting,
                                                "", {NoticeAction::View}}));
    DeliverEvent(UM_ACTIVITY, ActivityEvent{ActivityKind::MessageSend, ActivityPhase::Ends});

    // A read that ends without a message (timed out) falls back to the count.
    Deliver(UM_NEW_SMS);
    ASSERT_TRUE(ReadPageAskedToRead());
    PageReads(nullptr);
    ASSERT_EQ(notices->shown.size(), 2u);
    EXPECT_EQ(notices->shown[1].subject, NoticeSubject::MessagesWaiting);
}

TEST_F(NoticesHubTest, NoNoticesWhenTurnedOffOrForARejectedCall) {
    ReachIdle();
    settings.DesktopNotifications = false;
    Deliver(UM_NEW_SMS);
    Deliver(UM_NET_LOST);
    EXPECT_TRUE(notices->shown.empty());
    EXPECT_FALSE(ReadPageAskedToRead()) << "without a notice the message waits for the user";

    // The user who rejects a call knows of it: its ring, and no missed call.
    settings.DesktopNotifications = true;
    Ring("10086");
    ASSERT_EQ(dlg->activity(), kActivityRinging);
    dlg->HangUp();
    EXPECT_EQ(card->rejects, 1);
    ASSERT_EQ(notices->shown.size(), 1u);
    EXPECT_EQ(notices->shown[0].subject, NoticeSubject::Ring);
}

TEST_F(NoticesHubTest, WithoutANotificationServiceNothingIsReadUnseen) {
    notices->available = false;
    ReachIdle();
    Deliver(UM_NEW_SMS);
    EXPECT_FALSE(ReadPageAskedToRead());
    EXPECT_TRUE(notices->shown.empty());
}

TEST_F(NoticesHubTest, EachActionOpensItsPage) {
    ReachIdle();
    Deliver(UM_NEW_SMS);
    const MessagePair message{"13900000001", "你好"};
    PageReads(&message);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices->shown.empty(); }, 30000));
    Deliver(UM_MISSED_CALL);  // from the caller of a ring that never came: withheld
    now += 10;                // past the quiet after a missed call
    Ring("13900000002");
    Ring("13900000002");
    Deliver(UM_MISSED_CALL);
    ASSERT_EQ(notices->shown.size(), 4u);
    ASSERT_EQ(notices->shown[3].subject, NoticeSubject::MissedCall);

    notices->Choose(0, NoticeAction::Reply);
    EXPECT_EQ(dlg->currentPage(), kPageSmsSend);
    EXPECT_EQ(SendPage()->number, "13900000001");
    EXPECT_EQ(SendPage()->text, "");

    notices->Choose(3, NoticeAction::CallBack);
    EXPECT_EQ(dlg->currentPage(), kPageCall);
    ASSERT_FALSE(CallPage()->received.empty());
    const Delivered& call = CallPage()->received.back();
    EXPECT_EQ(call.msg, UM_HISTORY_CALL);
    EXPECT_EQ(TextOf(call.event), "13900000002");

    notices->Choose(0, NoticeAction::View);
    notices->Choose(3, NoticeAction::View);
    EXPECT_EQ(windows->listsAsked, (std::vector<int>{2, 5}));
}

} // namespace
} // namespace nb::test
