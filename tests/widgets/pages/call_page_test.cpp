// The dial pad page driven by its dialer's messages: typing, dialling and
// the phone_call row, refused numbers, DTMF, hang-up and the duration.
#include "page_fixture.h"

#include "gui/pages/call_page.h"
#include "core/messages.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace nb::test {
namespace {

// Plays both sides of a call around the dial pad page: clicks and keys go in as from a user, and
// the dialer's reports are handed to HandleEvent by the test. What the page sends to the modem is
// read from the tap, what it tells the main window from main.Of, and the call's row from
// PhoneCallTable. A call runs through DialOnPad, Connect and an Ended or failure event, in that
// order. Buttons and the number field are found by numeric object names, which the tests depend
// on.
class CallPageTest : public PageTest {
protected:
    // As the tests show, 1018 to 1020 type 1 to 3, 1022 types 5, 1027 is 0, 1028 is * and 1029 is
    // #; 1016 dials, 1031 hangs up and 1034 clears.
    void Click(const char* id) {
        auto* button = page.findChild<QPushButton*>(QString::fromLatin1(id));
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Types on the pad and dials; the dialer's own start notice arrives.
    void DialOnPad(const std::vector<const char*>& keys) {
        for (const char* id : keys) Click(id);
        Click("1016");
        // Any UM_ACTIVITY received earlier would satisfy this wait at once, so a test that dials
        // twice has to clear main.received in between.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !main.Of(UM_ACTIVITY).empty(); }, 10000));
    }
    // Takes the place of the dialer's report, so no answer from a card is needed to get a
    // connected page.
    void Connect() { page.HandleEvent(UM_CALL_RESULT, CallEvent{CallStep::Connected}); }

    // Built along with the fixture, before SetUp runs, so the main window and the port must
    // already exist by then.
    CCallPage page{main.handle(), TheModemPort()};
};

TEST_F(CallPageTest, PadTypingAndDialWritesOneRowBeforeTheCallConnects) {
    // The contact is stored before dialling so that the call's row can pick up its name.
    AddContact("王", "小明", "123");
    page.Prepare();
    DialOnPad({"1018", "1019", "1020"});
    EXPECT_TRUE(tap.WaitFor("at+cdv123\r\n"));
    EXPECT_TRUE(page.calling());
    EXPECT_EQ(page.status(), QStringLiteral("开始呼叫"));
    // The pair 3, 10 announces the start of a call from this page; its end is announced as 3, 11.
    EXPECT_EQ(main.Of(UM_ACTIVITY), (std::vector<Received>{{UM_ACTIVITY, 3, 10}}));
    const auto rows = Rows(PhoneCallTable);
    // The row exists although no Connected event was sent. The ASSERT guards rows[0] below.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].MobilePhone, "123");
    // The whole name goes into FirstName, last name first with a space between.
    EXPECT_EQ(rows[0].FirstName, "王 小明");
    // The time comes from the real clock, so only its form is checked: a two-digit year, a comma
    // and seconds, as in 03-09-29,14:05:07.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d\d-\d\d-\d\d,\d\d:\d\d:\d\d$)"))
                    .match(QString::fromStdString(rows[0].SmsTime))
                    .hasMatch())
        << rows[0].SmsTime;
    // Dialling again while the call is being set up does nothing.
    Click("1016");
    // Gives a second row time to arrive, since counting right after the click could miss it.
    Settle();
    EXPECT_EQ(Rows(PhoneCallTable).size(), 1u);
}

TEST_F(CallPageTest, NumbersTheDialLineCannotTakeAreRefused) {
    // In turn: a space, a letter, a plus sign, a line break that would start a second command on
    // the line, full-width digits that Unicode counts as digits but are not ASCII, and 33
    // characters, one more than fits.
    for (const QString& number : {QStringLiteral("12 3"), QStringLiteral("12a"), QStringLiteral("+8613800138000"),
                                  QStringLiteral("1\r\nAT+CHV"), QStringLiteral("１２３"), QString(33, QLatin1Char('1'))}) {
        // Cleared for each number, so every one must raise exactly one box of its own.
        boxes.clear();
        page.findChild<QLineEdit*>(QStringLiteral("1000"))->setText(number);
        Click("1016");
        EXPECT_EQ(boxes, std::vector<QString>{QStringLiteral("无效的电话号码!")}) << number.toStdString();
        EXPECT_FALSE(page.calling());
    }
    // An empty number does nothing at all.
    boxes.clear();
    page.findChild<QLineEdit*>(QStringLiteral("1000"))->clear();
    Click("1016");
    Settle();
    EXPECT_TRUE(boxes.empty());
    // Covers the refused numbers above as well: nothing has been written to the port since the
    // test began.
    EXPECT_EQ(tap.Written(), "");
    EXPECT_TRUE(Rows(PhoneCallTable).empty());
    EXPECT_TRUE(main.Of(UM_ACTIVITY).empty());
    // 32 characters still fit the line.
    page.findChild<QLineEdit*>(QStringLiteral("1000"))->setText(QString(32, QLatin1Char('9')));
    Click("1016");
    EXPECT_TRUE(tap.WaitFor("at+cdv" + std::string(32, '9') + "\r\n"));
}

TEST_F(CallPageTest, KeysSendDtmfWhileConnectedAndLeaveTheNumberAlone) {
    DialOnPad({"1022", "1022", "1019"});
    auto* field = page.findChild<QLineEdit*>(QStringLiteral("1000"));
    // Calling but not connected: neither the pad nor the keyboard touches
    // the number being dialled, and no tone goes out.
    Click("1029");
    Click("1033");
    Click("1034");
    // The 7 must be dropped, not kept back for later; the search for its tone at the end of the
    // test checks this after the call has connected.
    QTest::keyClicks(field, QStringLiteral("7#"));
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(page.number(), QStringLiteral("552"));
    Connect();
    EXPECT_EQ(page.status(), QStringLiteral("呼叫已接通！"));
    Click("1029");
    // The # key goes out as 11 and the * key as 10, while digits are sent as themselves.
    EXPECT_TRUE(tap.WaitFor("AT+DTMF=11\r\n"));
    Click("1028");
    EXPECT_TRUE(tap.WaitFor("AT+DTMF=10\r\n"));
    Click("1027");
    EXPECT_TRUE(tap.WaitFor("AT+DTMF=0\r\n"));
    // Digits typed on the keyboard are tones too.
    QTest::keyClicks(field, QStringLiteral("8*"));
    // Both tones are expected back to back, in the order typed.
    EXPECT_TRUE(tap.WaitFor("AT+DTMF=8\r\nAT+DTMF=10\r\n"));
    EXPECT_EQ(page.number(), QStringLiteral("552"));
    EXPECT_EQ(tap.Written().find("AT+DTMF=7"), std::string::npos);
    // An acknowledged tone is reported through the same message as the call's progress and must
    // not end the call.
    page.HandleEvent(UM_CALL_RESULT, CallEvent{CallStep::DtmfAcknowledged});
    EXPECT_TRUE(page.connected());
}

TEST_F(CallPageTest, HangUpOnlyWhileCallingAndTheEndIsReported) {
    // While idle, neither the button nor the message may write a hang-up command.
    Click("1031");
    page.HandleMessage(UM_HANGUP, 0, 0);
    EXPECT_EQ(tap.Written(), "");

    DialOnPad({"1018"});
    Connect();
    page.HandleMessage(UM_HANGUP, 0, 0);
    EXPECT_TRUE(tap.WaitFor("AT+CHV\r\n"));
    // The test itself reports the end after the command has been seen on the tap.
    page.HandleEvent(UM_CALL_RESULT, CallEvent{CallStep::Ended});
    EXPECT_FALSE(page.calling());
    EXPECT_FALSE(page.connected());
    EXPECT_EQ(page.status(), QStringLiteral("呼叫已挂断！"));
    Settle();
    // Compares the whole list, so a second notice for the same hang-up would fail too.
    EXPECT_EQ(main.Of(UM_ACTIVITY), (std::vector<Received>{{UM_ACTIVITY, 3, 10}, {UM_ACTIVITY, 3, 11}}));
    // Idle again: the pad types and "清空" empties.
    Click("1020");
    // The ended call leaves its number in the field, so the 3 is added to the 1 dialled before.
    EXPECT_EQ(page.number(), QStringLiteral("13"));
    Click("1034");
    EXPECT_EQ(page.number(), QString());
}

TEST_F(CallPageTest, AFailedDialerEndsTheCallInsteadOfHangingOnForGood) {
    DialOnPad({"1018"});
    // The event names the transaction that failed; here it is the page's own dialling.
    page.HandleEvent(UM_WAIT_FAILED, TransactionEndEvent{Transaction::Dial});
    EXPECT_FALSE(page.calling());
    EXPECT_EQ(page.status(), QStringLiteral("通话因为内部错误而中止!"));
    Settle();
    EXPECT_EQ(main.Of(UM_ACTIVITY).back(), (Received{UM_ACTIVITY, 3, 11}));
}

TEST_F(CallPageTest, DurationCountsHoursMinutesAndSecondsWithinTheDay) {
    std::time_t now = 1000000;
    // The clock reads now by reference, so assigning to it moves the page's time without waiting.
    page.clock().SetClock([&] { return now; });
    DialOnPad({"1018"});
    Connect();
    // Connecting starts the count but shows nothing until the first refresh.
    EXPECT_EQ(page.duration(), QString());
    const std::pair<std::time_t, const char*> cases[] = {
        {0, "00:00:00"}, {59, "00:00:59"}, {3723, "01:02:03"}, {86400 + 3723, "01:02:03"}};
    for (const auto& [elapsed, shown] : cases) {
        now = 1000000 + elapsed;
        page.clock().Refresh();
        EXPECT_EQ(page.duration(), QString::fromLatin1(shown)) << elapsed;
    }
    // The timer refreshes it by itself.
    now = 1000000 + 5;
    // No Refresh is called here, so the text can only change through the page's timer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.duration() == QStringLiteral("00:00:05"); }, 5000));

    // The call's row keeps its whole length, days included.
    now = 1000000 + 86400 + 3723;
    page.HandleEvent(UM_CALL_RESULT, CallEvent{CallStep::Ended});
    const auto rows = Rows(PhoneCallTable);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Notes, "25:02:03");
}

TEST_F(CallPageTest, ACallThatNeverConnectedKeepsNoLength) {
    DialOnPad({"1018"});
    page.HandleEvent(UM_CALL_RESULT, CallEvent{CallStep::Ended});
    const auto rows = Rows(PhoneCallTable);
    ASSERT_EQ(rows.size(), 1u);
    // Empty rather than 00:00:00, so a call that was not answered differs from one that ended at
    // once.
    EXPECT_EQ(rows[0].Notes, "");
}

TEST_F(CallPageTest, RequestsFillTheNumberWithoutDiallingAndOpeningResets) {
    const std::string number = "13912345678";
    // The request carries a bare pointer, so the string is a named variable that outlives the
    // call.
    page.HandleEvent(UM_CALL_TO, CallRequest{number.c_str()});
    EXPECT_EQ(page.number(), QStringLiteral("13912345678"));
    EXPECT_EQ(page.status(), QStringLiteral("拨打电话"));
    const std::string history = "95588";
    page.HandleEvent(UM_HISTORY_CALL, NumberRequest{history.c_str()});
    EXPECT_EQ(page.number(), QStringLiteral("95588"));
    Settle();
    // Checked after settling, so a dial command sent late would still be noticed.
    EXPECT_EQ(tap.Written(), "");
    page.Prepare();
    EXPECT_EQ(page.number(), QString());
    EXPECT_EQ(page.status(), QString());
}

} // namespace
} // namespace nb::test
