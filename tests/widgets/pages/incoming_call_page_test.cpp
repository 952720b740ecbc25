// The incoming-call page driven by its answerer's messages: the caller
// handed over, the call's progress, every way it ends.
#include "page_fixture.h"

#include "gui/pages/incoming_call_page.h"
#include "core/hub/caller_pair.h"
#include "core/messages.h"

#include <QPushButton>
#include <QTest>

namespace nb::test {
namespace {

using namespace std::chrono_literals;

// Takes the incoming-call page from the caller it is handed to each way the call can end. Answer
// prepares the page, hands over the caller and waits for the answer command and the start notice;
// the test then sends the Connected, Ended or failure events itself. The tap shows what reaches
// the modem, and main collects the notices, 4, 10 for a start and 4, 11 for an end. A row ticket
// given to Answer ties the call to the record that receives its length.
class IncomingCallPageTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        // The card on the tap never answers; the test says when it gives up.
        page.answerer().SetTiming({600s});
    }
    // Without a ticket the call has no row to keep its length in, which suits tests that look only
    // at the page.
    void Answer(RowTicket record = kNoRow) {
        CallerPair caller{"李 雷", "13800138000", record};
        page.Prepare();
        page.HandleEvent(UM_ANSWER, caller);
        // Clearing the pair at once would expose a page that held on to it instead of copying the
        // name and number.
        caller = {};  // the main window clears its pair right after
        ASSERT_TRUE(tap.WaitFor("AT$QCCAV\r\n"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !main.Of(UM_ACTIVITY).empty(); }, 10000));
    }

    CIncomingCallPage page{main.handle(), TheModemPort()};
};

TEST_F(IncomingCallPageTest, ShowsTheCallerFollowsTheCallAndReportsItsEnd) {
    std::time_t now = 5000;
    page.clock().SetClock([&] { return now; });
    ContactRecord answered;
    answered.MobilePhone = "13800138000";
    // The row is appended first because the page needs its ticket to write the length into it
    // later.
    Answer(StoreWorker().Append(PhoneReceptYesTable, answered));
    EXPECT_TRUE(page.answering());
    EXPECT_EQ(page.name(), QStringLiteral("李 雷"));
    EXPECT_EQ(page.number(), QStringLiteral("13800138000"));
    EXPECT_EQ(main.Of(UM_ACTIVITY), (std::vector<Received>{{UM_ACTIVITY, 4, 10}}));

    page.HandleEvent(UM_ANSWER_RESULT, CallEvent{CallStep::Connected});
    EXPECT_EQ(page.status(), QStringLiteral("通话！"));
    // Zero appears as soon as the call connects, without a refresh.
    EXPECT_EQ(page.duration(), QStringLiteral("00:00:00"));
    // Time moves from 5000 to 8723, and the difference of 3723 seconds reads 01:02:03.
    now += 3723;
    page.HandleMessage(UM_HANGUP, 0, 0);
    EXPECT_TRUE(tap.WaitFor("AT+CHV\r\n"));
    page.HandleEvent(UM_ANSWER_RESULT, CallEvent{CallStep::Ended});
    EXPECT_EQ(page.status(), QStringLiteral("通话结束！"));
    // The final length stays on display after the end, although the test never calls Refresh.
    EXPECT_EQ(page.duration(), QStringLiteral("01:02:03"));
    EXPECT_FALSE(page.answering());
    const auto rows = Rows(PhoneReceptYesTable);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Notes, "01:02:03") << "the call's row keeps its length";
    Settle();
    EXPECT_EQ(main.Of(UM_ACTIVITY).back(), (Received{UM_ACTIVITY, 4, 11}));
}

TEST_F(IncomingCallPageTest, ThePadAndTheKeyboardSendTonesOnlyWhileTheCallIsThrough) {
    Answer();
    auto* pad = page.findChild<QWidget*>(QStringLiteral("pad"));
    ASSERT_NE(pad, nullptr);
    auto* hash = pad->findChild<QPushButton*>(QStringLiteral("1029"));
    ASSERT_NE(hash, nullptr);
    EXPECT_FALSE(hash->isEnabled()) << "no call to send tones into yet";
    // Tries both ways in, the keyboard and PressKey, before the call is through.
    QTest::keyClick(&page, '5');
    page.PressKey('6');

    page.HandleEvent(UM_ANSWER_RESULT, CallEvent{CallStep::Connected});
    EXPECT_TRUE(hash->isEnabled());
    QTest::mouseClick(hash, Qt::LeftButton);
    EXPECT_TRUE(tap.WaitFor("AT+DTMF=11\r\n"));
    QTest::keyClick(&page, '3');
    EXPECT_TRUE(tap.WaitFor("AT+DTMF=3\r\n"));
    // Read after later tones have gone out, so a 5 or 6 that was merely held back until the
    // connection would show up here.
    const std::string written = tap.Written();
    EXPECT_EQ(written.find("AT+DTMF=5"), std::string::npos);
    EXPECT_EQ(written.find("AT+DTMF=6"), std::string::npos);

    page.HandleEvent(UM_ANSWER_RESULT, CallEvent{CallStep::Ended});
    EXPECT_FALSE(hash->isEnabled());
}

TEST_F(IncomingCallPageTest, AWithheldCallerIsAnUnknownNumber) {
    CallerPair withheld{"", ""};
    page.Prepare();
    page.HandleEvent(UM_ANSWER, withheld);
    EXPECT_EQ(page.number(), QStringLiteral("未知号码"));
    EXPECT_EQ(page.name(), QString());
    // With no number there is nothing to add. isHidden asks for the button's own state, whereas
    // isVisible would also be false just because the page is not shown.
    EXPECT_TRUE(page.findChild<QPushButton*>(QStringLiteral("addContact"))->isHidden());
}

TEST_F(IncomingCallPageTest, ACallerThePhoneBookDoesNotKnowCanBeAddedToIt) {
    auto* add = page.findChild<QPushButton*>(QStringLiteral("addContact"));
    // The empty name is what marks a caller the phone book does not know.
    CallerPair stranger{"", "13912345678"};
    page.Prepare();
    page.HandleEvent(UM_ANSWER, stranger);
    stranger = {};
    ASSERT_FALSE(add->isHidden());
    main.received.clear();
    QTest::mouseClick(add, Qt::LeftButton);
    Settle();
    const auto asked = main.Of(UM_ADD_CONTACT);
    ASSERT_EQ(asked.size(), 1u);
    // The pair was cleared before the click, so the number has to come from the page's own copy.
    EXPECT_EQ(asked[0].text, "13912345678");
}

TEST_F(IncomingCallPageTest, AnAnswerThatNeverConnectsEndsWithItsReason) {
    const std::tuple<UINT, const char*> cases[] = {
        {UM_TIMED_OUT, "无法接通！"},
        {UM_WAIT_FAILED, "通话因为内部错误而中止!"},
    };
    for (const auto& [msg, status] : cases) {
        // Drops the notices of the round before; otherwise the wait in Answer would end at once on
        // an old one.
        main.received.clear();
        Answer();
        page.HandleEvent(msg, TransactionEndEvent{Transaction::MessageRead});  // another transaction: not ours
        EXPECT_TRUE(page.answering());
        page.HandleEvent(msg, TransactionEndEvent{Transaction::Answer});
        EXPECT_EQ(page.status(), QString::fromUtf8(status));
        // The call never connected, so no length is shown, not even zero.
        EXPECT_EQ(page.duration(), QString());
        EXPECT_FALSE(page.answering());
        Settle();
        EXPECT_EQ(main.Of(UM_ACTIVITY).back(), (Received{UM_ACTIVITY, 4, 11}));
    }
}

TEST_F(IncomingCallPageTest, HangUpWhileIdleWritesNothing) {
    page.HandleMessage(UM_HANGUP, 0, 0);
    // Gives a command sent late the chance to reach the tap before it is checked.
    Settle();
    EXPECT_EQ(tap.Written(), "");
}

} // namespace
} // namespace nb::test
