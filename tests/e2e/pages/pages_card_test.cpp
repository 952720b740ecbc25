// The pages clicked as a user would, with their real transactions talking
// to the simulated card: a dialled call with DTMF, an answered call the far
// end ends, a Chinese message sent, and a stored message read.
#include "card_pages_fixture.h"

#include "core/card/modem_port.h"
#include "gui/pages/call_page.h"
#include "gui/pages/incoming_call_page.h"
#include "core/card/signal_history.h"
#include "gui/pages/sms_read_page.h"
#include "gui/pages/sms_send_page.h"
#include "core/hub/caller_pair.h"
#include "core/messages.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace nb::test {
namespace {

using namespace std::chrono_literals;

TEST_F(CardPagesTest, DialFarEndAnswersDtmfAndHangUp) {
    CCallPage page(main.handle(), TheModemPort());
    page.Prepare();
    for (const char* key : {"1018", "1027", "1027", "1025", "1023"}) Click(page, key);  // 10086
    Click(page, "1016");
    // What the card receives can be awaited by blocking on the card. What the page shows needs
    // Until, which keeps the event loop running so that the page can handle its messages.
    ASSERT_TRUE(card.WaitForLine("at+cdv10086", 10s));
    // The call must be under way on the page before the card is told that the far end answers.
    ASSERT_TRUE(Until([&] { return page.status() == QStringLiteral("开始呼叫"); }));
    Control("answer");
    ASSERT_TRUE(Until([&] { return page.connected(); }));
    EXPECT_EQ(page.status(), QStringLiteral("呼叫已接通！"));
    // During a call a key sends its tone instead of adding a digit, which is why number() is still
    // 10086 further down.
    Click(page, "1029");
    ASSERT_TRUE(card.WaitForLine("AT+DTMF=11", 10s));
    Click(page, "1031");
    ASSERT_TRUE(Until([&] { return !page.calling(); }));
    EXPECT_EQ(page.status(), QStringLiteral("呼叫已挂断！"));
    EXPECT_EQ(page.number(), QStringLiteral("10086"));
    // The page may end the call on the key tone's late OK, before the card
    // has read the hang-up.
    ASSERT_TRUE(card.WaitForLine("AT+CHV", 10s));
    // The whole list is compared, so a repeated or additional command would fail the test as well.
    EXPECT_EQ(card.ReceivedLines(), (std::vector<std::string>{"at+cdv10086", "AT+DTMF=11", "AT+CHV"}));
    // The result of this wait is left unused on purpose: if the entries don't come, the comparison
    // below fails and prints what did arrive.
    Until([&] { return main.activity.size() >= 2; }, 5000);
    EXPECT_EQ(main.activity, (std::vector<std::string>{"3,10", "3,11"}));
    const auto rows = Rows(PhoneCallTable);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].MobilePhone, "10086");
    // The finished call must have taken its client off the port.
    EXPECT_EQ(TheModemPort().ClientCount(), 0);
}

TEST_F(CardPagesTest, ClosingDuringACallHangsItUpBeforeTheHandlerReturns) {
    // Held by pointer so that the page can be destroyed at a chosen moment, after the port has
    // closed.
    auto page = std::make_unique<CCallPage>(main.handle(), TheModemPort());
    // The number comes with the request, as if another page had asked for the call; the click then
    // dials it.
    page->HandleEvent(UM_CALL_TO, CallRequest{"13800138000"});
    Click(*page, "1016");
    ASSERT_TRUE(card.WaitForLine("at+cdv13800138000", 10s));
    Control("answer");
    ASSERT_TRUE(Until([&] { return page->connected(); }));
    // The close sequence sends UM_HANGUP and closes the port right after it:
    // the hang-up must be on the line when the handler returns. Nothing
    // else runs on this thread until the card has seen it.
    SendMessage(page->Handle(), UM_HANGUP);
    EXPECT_TRUE(card.WaitForLine("AT+CHV", 10s));
    TheModemPort().Close();
    page.reset();
}

TEST_F(CardPagesTest, RingAnswerAndTheFarEndHangsUp) {
    CIncomingCallPage page(main.handle(), TheModemPort());
    Control("ring 13800138000");
    page.Prepare();
    CallerPair caller{"韩 梅梅", "13800138000"};
    SendEvent(page.Handle(), UM_ANSWER, caller);
    ASSERT_TRUE(card.WaitForLine("AT$QCCAV", 10s));
    ASSERT_TRUE(Until([&] { return page.status() == QStringLiteral("通话！"); }));
    // The contacts table gets no entry in this test, so the name can only come from the caller
    // pair sent with the event.
    EXPECT_EQ(page.name(), QStringLiteral("韩 梅梅"));
    // Here the far end ends the call, and the page must leave its answering state without a click.
    Control("end");
    ASSERT_TRUE(Until([&] { return page.status() == QStringLiteral("通话结束！"); }));
    EXPECT_FALSE(page.answering());
    Until([&] { return main.activity.size() >= 2; }, 5000);
    EXPECT_EQ(main.activity, (std::vector<std::string>{"4,10", "4,11"}));
}

TEST_F(CardPagesTest, AChineseMessageReachesTheCardAndIsStoredOnce) {
    CSmsSendPage page(main.handle(), TheModemPort());
    page.sender().SetTiming({10000ms, 120000ms, 200ms});
    const QString text = QStringLiteral("你好，今晚七点老地方见！");
    QTest::keyClicks(page.findChild<QLineEdit*>(QStringLiteral("1000")), QStringLiteral("13912345678"));
    page.findChild<QPlainTextEdit*>(QStringLiteral("1001"))->insertPlainText(text);
    Click(page, "1002");
    ASSERT_TRUE(Until([&] { return page.status() == QStringLiteral("短信发送成功！"); }, 60000))
        << page.status().toStdString();
    const auto sent = card.LastSentMessage();
    // Checked before the value is used, since reading an empty optional is undefined.
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->number, "13912345678");
    // Both sides are UTF-8, so the Chinese text must survive the way to the card unchanged.
    EXPECT_EQ(sent->text, text.toStdString());
    const auto rows = Rows(SmsSendTable);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Notes, text.toStdString());
    Until([&] { return main.activity.size() >= 2; }, 5000);
    EXPECT_EQ(main.activity, (std::vector<std::string>{"1,10", "1,11"}));
}

TEST_F(CardPagesTest, AnAnnouncedMessageIsReadShownAndStoredWithTheSendersName) {
    ContactRecord contact;
    contact.LastName = "王";
    contact.FirstName = "芳";
    contact.MobilePhone = "13912345678";
    std::string key;
    // The contact must be stored before the message is read, because the page finds the sender's
    // name by the number.
    ASSERT_EQ(ContactsTable.AddRecord(contact, key), 1);
    Control("sms 13912345678 周末一起吃饭吧");

    CSmsReadPage page(main.handle(), TheModemPort());
    page.Prepare();
    SendMessage(page.Handle(), UM_SMS_READ_SHOW);
    ASSERT_TRUE(Until([&] { return !page.busy(); }, 40000)) << page.status().toStdString();
    EXPECT_EQ(page.text(), QStringLiteral("周末一起吃饭吧"));
    // Last name, a space, then first name: "王" and "芳" become "王 芳".
    EXPECT_EQ(page.name(), QStringLiteral("王 芳"));
    EXPECT_EQ(page.number(), QStringLiteral("13912345678"));
    EXPECT_EQ(page.status(), QStringLiteral("这是RUIM卡上的最后一条短信"));
    EXPECT_EQ(page.remaining(), 0);
    const auto rows = Rows(SmsGetTable);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Notes, "周末一起吃饭吧");
    // The row keeps the complete name in FirstName, unlike the contact it was taken from, where it
    // is split over two fields.
    EXPECT_EQ(rows[0].FirstName, "王 芳");
    // Once read and stored in the table, the message is gone from the card.
    EXPECT_EQ(card.StoredCount(), 0);
    Until([&] { return main.activity.size() >= 2; }, 5000);
    EXPECT_EQ(main.activity, (std::vector<std::string>{"2,10", "2,11"}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CardPagesTest, ThreeRecipientsOneRefusedGiveThreeOutcomesAndTwoRows) {
    CSmsSendPage page(main.handle(), TheModemPort());
    page.sender().SetTiming({10000ms, 120000ms, 200ms});
    // Set before the click, so that the card already refuses the second number when its turn
    // comes.
    Control("refuse 13900139000");
    for (int i = 0; i < 3; ++i) TheSignalHistory().Add(31);  // a failure then is the card's, not the signal's
    // Comma and semicolon both separate recipients, and the spaces after them are dropped.
    page.findChild<QLineEdit*>(QStringLiteral("1000"))->setText(QStringLiteral("13800138000, 13900139000; 10086"));
    page.findChild<QPlainTextEdit*>(QStringLiteral("1001"))->setPlainText(QStringLiteral("周末聚餐改到七点"));
    Click(page, "1002");
    ASSERT_TRUE(Until([&] { return !page.busy(); }, 60000)) << page.status().toStdString();
    // One line per recipient in the order typed. The refusal in the middle doesn't keep the third
    // message from going out.
    EXPECT_EQ(page.status(), QStringLiteral("13800138000：短信发送成功！\n13900139000：短信发送失败！\n10086：短信发送成功！"));
    std::vector<std::string> onTheLine;
    for (const auto& sent : card.SentMessages()) onTheLine.push_back(sent.number + " " + sent.text);
    // The card lists the refused message too, so this shows three attempts, while the table below
    // gets rows only for the two that succeeded.
    EXPECT_EQ(onTheLine, (std::vector<std::string>{"13800138000 周末聚餐改到七点", "13900139000 周末聚餐改到七点",
                                                   "10086 周末聚餐改到七点"}));
    const auto rows = Rows(SmsSendTable);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].MobilePhone, "13800138000");
    EXPECT_EQ(rows[1].MobilePhone, "10086");
    Until([&] { return main.activity.size() >= 2; }, 5000);
    // The whole batch reports one pair of activities, not one pair per recipient.
    EXPECT_EQ(main.activity, (std::vector<std::string>{"1,10", "1,11"}));
}

TEST_F(CardPagesTest, LongTextsReachTheCardInPartsInOrder) {
    CSmsSendPage page(main.handle(), TheModemPort());
    page.sender().SetTiming({10000ms, 120000ms, 100ms});
    page.findChild<QLineEdit*>(QStringLiteral("1000"))->setText(QStringLiteral("13912345678"));
    // A part holds at most 70 characters including its "(k/n)" prefix, for Latin text as well as
    // Chinese. A prefix of 5 leaves 65, so 71 characters need 2 parts and 140 need 3, as two hold
    // only 130. For 700, ten parts would carry 9 * 64 + 63 = 639, while eleven carry 9 * 64 + 2 *
    // 63 = 702.
    const struct {
        QString text;
        std::size_t parts;
    } cases[] = {
        {QString(71, QLatin1Char('a')), 2},
        {QString(140, QChar(0x4E2D)), 3},
        {QString(700, QLatin1Char('x')), 11},
    };
    // The card's list keeps growing over the cases, so each one starts reading where the last
    // ended: at 0, 2 and 5.
    std::size_t before = 0;
    for (const auto& c : cases) {
        page.findChild<QPlainTextEdit*>(QStringLiteral("1001"))->setPlainText(c.text);
        Click(page, "1002");
        ASSERT_TRUE(Until([&] { return !page.busy(); }, 120000)) << page.status().toStdString();
        EXPECT_EQ(page.status(), QStringLiteral("短信发送成功！"));
        const auto sent = card.SentMessages();
        ASSERT_EQ(sent.size(), before + c.parts);
        QString joined;
        for (std::size_t k = 0; k < c.parts; ++k) {
            const QString part = QString::fromStdString(sent[before + k].text);
            const QString prefix = QStringLiteral("(%1/%2)").arg(k + 1).arg(c.parts);
            ASSERT_TRUE(part.startsWith(prefix)) << part.toStdString();
            EXPECT_LE(part.size(), 70);
            joined += part.mid(prefix.size());
        }
        // With the prefixes cut off, the parts must give back the text exactly, with nothing lost
        // or doubled at the joins.
        EXPECT_EQ(joined, c.text);
        before = sent.size();
    }
    // One row is stored per part, not per text: 2 + 3 + 11 = 16.
    EXPECT_EQ(Rows(SmsSendTable).size(), 16u);
}

} // namespace
} // namespace nb::test
