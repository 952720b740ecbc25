// The message send page driven by its sender's messages: the send, every
// outcome and its wording, the sms_send row, the length rule and what
// leaving the page keeps.
#include "page_fixture.h"

#include "gui/pages/sms_send_page.h"
#include "core/messages.h"
#include "core/store/message_pair.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace nb::test {
namespace {

using namespace std::chrono_literals;

class SmsSendPageTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        page.sender().SetTiming({600s, {}, 10ms});
        page.Prepare();
    }
    // Keys for the number; the text as an input method commits it.
    void Type(const QString& number, const QString& text) {
        QTest::keyClicks(page.findChild<QLineEdit*>(QStringLiteral("1000")), number);
        page.findChild<QPlainTextEdit*>(QStringLiteral("1001"))->insertPlainText(text);
    }
    void ClickSend() { QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("1002")), Qt::LeftButton); }
    // Sends what is typed; the sender's start notice has arrived.
    void StartSend() {
        ClickSend();
        ASSERT_TRUE(tap.WaitFor("AT+FSET=200\r\n"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !main.Of(UM_ACTIVITY).empty(); }, 10000));
        ASSERT_TRUE(page.busy());
    }

    CSmsSendPage page{main.handle(), TheModemPort()};
};

TEST_F(SmsSendPageTest, AConfirmedSendIsStoredOnceWithTheRecipientsName) {
    AddContact("张", "伟", "13912345678");
    Type(QStringLiteral("13912345678"), QStringLiteral("你好，明天见"));
    StartSend();
    page.HandleEvent(UM_SMS_SEND_RESULT, SmsSendEvent{SmsSendStep::Writing});
    EXPECT_EQ(page.status(), QStringLiteral("正在发送短信！"));
    EXPECT_TRUE(Rows(SmsSendTable).empty());
    page.HandleEvent(UM_SMS_SEND_RESULT, SmsSendEvent{SmsSendStep::Sent});
    EXPECT_EQ(page.status(), QStringLiteral("短信发送成功！"));
    EXPECT_FALSE(page.busy());
    Settle();
    EXPECT_EQ(main.Of(UM_ACTIVITY), (std::vector<Received>{{UM_ACTIVITY, 1, 10}, {UM_ACTIVITY, 1, 11}}));
    const auto rows = Rows(SmsSendTable);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].MobilePhone, "13912345678");
    EXPECT_EQ(rows[0].FirstName, "张 伟");
    EXPECT_EQ(rows[0].Notes, "你好，明天见");
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\d,\d\d:\d\d$)"))
                    .match(QString::fromStdString(rows[0].SmsTime))
                    .hasMatch())
        << rows[0].SmsTime;
    // The fields stay after the send.
    EXPECT_EQ(page.number(), QStringLiteral("13912345678"));
}

struct Outcome {
    UINT msg;
    std::any event;
    int signal;
    const char* status;
};

TEST_F(SmsSendPageTest, EveryFailureIsWordedByTheSignalAndNothingIsStored) {
    const Outcome outcomes[] = {
        {UM_SMS_SEND_RESULT, SmsSendEvent{SmsSendStep::Failed}, 31, "短信发送失败！"},
        {UM_SMS_SEND_RESULT, SmsSendEvent{SmsSendStep::Failed}, 21, "短信发送可能因信号差失败！"},
        {UM_SMS_SEND_RESULT, SmsSendEvent{SmsSendStep::Unsupported}, 31, "本设备不支持短信业务！"},
        {UM_TIMED_OUT, TransactionEndEvent{Transaction::MessageSend}, 22, "短信发送因超时关闭！请重发！"},
        {UM_TIMED_OUT, TransactionEndEvent{Transaction::MessageSend}, 5, "短信发送可能因信号差失败！"},
        {UM_WAIT_FAILED, TransactionEndEvent{Transaction::MessageSend}, 31, "短信发送因错误关闭！请重发！"},
    };
    Type(QStringLiteral("10086"), QStringLiteral("CXYE"));
    for (const Outcome& o : outcomes) {
        main.received.clear();
        SetWeightedSignal(o.signal);
        StartSend();
        page.HandleEvent(o.msg, o.event);
        EXPECT_EQ(page.status(), QString::fromUtf8(o.status)) << o.msg << " " << o.signal;
        EXPECT_FALSE(page.busy());
        Settle();
        EXPECT_EQ(main.Of(UM_ACTIVITY).back(), (Received{UM_ACTIVITY, 1, 11}));
    }
    EXPECT_TRUE(Rows(SmsSendTable).empty());
}

TEST_F(SmsSendPageTest, ALongTextGoesInPartsEachStoredAndOnlyAnOverlongOneIsRefused) {
    auto* text = page.findChild<QPlainTextEdit*>(QStringLiteral("1001"));
    auto* counter = page.findChild<QLabel*>(QStringLiteral("counter"));
    text->setPlainText(QString(70, QChar(0x4E2D)));
    EXPECT_EQ(counter->text(), QStringLiteral("70/70"));
    text->setPlainText(QString(140, QChar(0x4E2D)));
    EXPECT_EQ(counter->text(), QStringLiteral("3 条短信"));

    page.HandleEvent(UM_SMS_TO, NumberRequest{"10086"});
    MessagePair tooLong{"10086", QString(CSmsSendPage::kMaxTextChars + 1, QLatin1Char('a')).toStdString()};
    page.HandleEvent(UM_SMS_COMPOSE, tooLong);
    ClickSend();
    EXPECT_EQ(page.status(), QStringLiteral("输入的短信长度超过最大限制"));
    Settle();
    EXPECT_EQ(tap.Written(), "");

    text->setPlainText(QString(71, QLatin1Char('a')));
    StartSend();
    page.HandleEvent(UM_SMS_SEND_RESULT, SmsSendEvent{SmsSendStep::Sent});
    EXPECT_TRUE(page.busy());  // the second part is on its way
    page.HandleEvent(UM_SMS_SEND_RESULT, SmsSendEvent{SmsSendStep::Started});
    page.HandleEvent(UM_SMS_SEND_RESULT, SmsSendEvent{SmsSendStep::Sent});
    EXPECT_FALSE(page.busy());
    EXPECT_EQ(page.status(), QStringLiteral("短信发送成功！"));
    EXPECT_TRUE(page.LastSendSucceeded());
    Settle();
    // One busy spell for the whole message.
    EXPECT_EQ(main.Of(UM_ACTIVITY), (std::vector<Received>{{UM_ACTIVITY, 1, 10}, {UM_ACTIVITY, 1, 11}}));
    const auto rows = Rows(SmsSendTable);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Notes, "(1/2)" + std::string(65, 'a'));
    EXPECT_EQ(rows[1].Notes, "(2/2)" + std::string(6, 'a'));
}

TEST_F(SmsSendPageTest, SeveralRecipientsEachGetTheirOwnOutcomeAndCancelStopsTheRest) {
    Type(QStringLiteral("10086, 10010;10000"), QStringLiteral("hi"));
    StartSend();
    auto* cancel = page.findChild<QPushButton*>(QStringLiteral("cancel"));
    EXPECT_FALSE(cancel->isHidden());
    page.HandleEvent(UM_SMS_SEND_RESULT, SmsSendEvent{SmsSendStep::Writing});
    EXPECT_EQ(page.status(), QStringLiteral("正在发送短信！ (1/3) 10086"));
    page.HandleEvent(UM_SMS_SEND_RESULT, SmsSendEvent{SmsSendStep::Failed});
    ASSERT_TRUE(page.busy());
    QTest::mouseClick(cancel, Qt::LeftButton);
    page.HandleEvent(UM_SMS_SEND_RESULT, SmsSendEvent{SmsSendStep::Sent});
    EXPECT_FALSE(page.busy());
    EXPECT_TRUE(cancel->isHidden());
    EXPECT_EQ(page.status(), QStringLiteral("10086：短信发送失败！\n10010：短信发送成功！\n10000：已取消，没有发送"));
    EXPECT_FALSE(page.LastSendSucceeded());
    const auto rows = Rows(SmsSendTable);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].MobilePhone, "10010");
    // Two sends began, none for 10000; the second once the line stopped
    // waiting for the answer the first was owed.
    EXPECT_TRUE(tap.WaitFor("AT+FSET=200\r\nAT+FSET=200\r\n"));
    Settle();
    const std::string written = tap.Written();
    std::size_t starts = 0;
    for (auto at = written.find("AT+FSET=200"); at != std::string::npos; at = written.find("AT+FSET=200", at + 1)) ++starts;
    EXPECT_EQ(starts, 2u);
}

TEST_F(SmsSendPageTest, TheFieldsTakeSeveralNumbersAndRefuseABadOneBeforeSending) {
    QTest::keyClicks(page.findChild<QPlainTextEdit*>(QStringLiteral("1001")),
                     QString(CSmsSendPage::kMaxTextChars + 10, QLatin1Char('x')));
    EXPECT_EQ(page.text().size(), CSmsSendPage::kMaxTextChars);
    // A stored number too long for the card is not cut into someone else's.
    page.HandleEvent(UM_SMS_TO, NumberRequest{"+8613912345678"});
    EXPECT_EQ(page.number(), QString());
    EXPECT_EQ(page.status(), QStringLiteral("无效的电话号码!"));
    // A number with blanks from the phone book is refused at the send.
    page.findChild<QPlainTextEdit*>(QStringLiteral("1001"))->setPlainText(QStringLiteral("hi"));
    page.HandleEvent(UM_SMS_TO, NumberRequest{"139 1234 5678"});
    ClickSend();
    EXPECT_EQ(page.status(), QStringLiteral("无效的电话号码!"));
    // One bad number among several: nothing goes to the good ones either.
    page.findChild<QLineEdit*>(QStringLiteral("1000"))->setText(QStringLiteral("10086;12345678901234;张三"));
    ClickSend();
    EXPECT_EQ(page.status(), QStringLiteral("12345678901234：无效的电话号码!"));
    Settle();
    EXPECT_EQ(tap.Written(), "");
}

TEST_F(SmsSendPageTest, LeavingAfterASendClearsWhileTypingKeeps) {
    Type(QStringLiteral("10086"), QStringLiteral("查询话费"));
    StartSend();
    page.HandleEvent(UM_SMS_SEND_RESULT, SmsSendEvent{SmsSendStep::Sent});
    page.OnHidden();
    EXPECT_EQ(page.number(), QString());
    EXPECT_EQ(page.text(), QString());
    EXPECT_EQ(page.status(), QString());

    page.Prepare();
    Type(QStringLiteral("10010"), QStringLiteral("还没写完"));
    page.OnHidden();
    page.Prepare();
    EXPECT_EQ(page.number(), QStringLiteral("10010"));
    EXPECT_EQ(page.text(), QStringLiteral("还没写完"));
}

TEST_F(SmsSendPageTest, ASecondPressWhileSendingDoesNothing) {
    Type(QStringLiteral("10086"), QStringLiteral("hi"));
    StartSend();
    ClickSend();
    Settle();
    const std::string written = tap.Written();
    EXPECT_EQ(written.find("AT+FSET=200"), written.rfind("AT+FSET=200"));
}

TEST_F(SmsSendPageTest, RequestsFillNumberAndText) {
    MessagePair forward{"", "转发的内容"};
    page.HandleEvent(UM_SMS_COMPOSE, forward);
    EXPECT_EQ(page.number(), QString());
    EXPECT_EQ(page.text(), QStringLiteral("转发的内容"));
    // Another text would replace one written for nobody: the user decides.
    MessagePair another{"", "另一条"};
    answer = QMessageBox::No;
    page.HandleEvent(UM_SMS_COMPOSE, another);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(page.text(), QStringLiteral("转发的内容"));
    answer = QMessageBox::Yes;
    page.HandleEvent(UM_SMS_COMPOSE, another);
    EXPECT_EQ(page.text(), QStringLiteral("另一条"));
    // A reply names who it goes to.
    MessagePair reply{"13800138000", ""};
    page.HandleEvent(UM_SMS_COMPOSE, reply);
    EXPECT_EQ(page.number(), QStringLiteral("13800138000"));
    EXPECT_EQ(page.text(), QStringLiteral("另一条"));
    EXPECT_EQ(boxes.size(), 2u);
    // Filled by a request counts as being written: leaving keeps it.
    page.OnHidden();
    EXPECT_EQ(page.number(), QStringLiteral("13800138000"));
}

TEST_F(SmsSendPageTest, ADraftStaysWithItsOwnRecipient) {
    const std::string li = "13800138000";
    const std::string wang = "13912345678";
    Type(QString::fromStdString(li), QStringLiteral("给李雷的"));
    // The phone book asks to write to somebody else: the page starts empty.
    page.HandleEvent(UM_SMS_TO, NumberRequest{wang.c_str()});
    EXPECT_EQ(page.number(), QString::fromStdString(wang));
    EXPECT_EQ(page.text(), QString());
    EXPECT_EQ(page.status(), QStringLiteral("写给 13800138000 的短信已保存为草稿"));
    page.findChild<QPlainTextEdit*>(QStringLiteral("1001"))->insertPlainText(QStringLiteral("给王芳的"));
    // Each text comes back for its own recipient, and only for it.
    page.HandleEvent(UM_SMS_TO, NumberRequest{li.c_str()});
    EXPECT_EQ(page.text(), QStringLiteral("给李雷的"));
    EXPECT_EQ(page.status(), QStringLiteral("已恢复写给 13800138000 的草稿"));
    page.HandleEvent(UM_SMS_TO, NumberRequest{wang.c_str()});
    EXPECT_EQ(page.text(), QStringLiteral("给王芳的"));
    // Asked again for the same person, the text stays as it is.
    page.HandleEvent(UM_SMS_TO, NumberRequest{wang.c_str()});
    EXPECT_EQ(page.text(), QStringLiteral("给王芳的"));
    // A reply from a list is the same request; a forwarded text that is
    // not the draft puts the draft aside.
    MessagePair reply{li, ""};
    page.HandleEvent(UM_SMS_COMPOSE, reply);
    EXPECT_EQ(page.number(), QString::fromStdString(li));
    EXPECT_EQ(page.text(), QStringLiteral("给李雷的"));
    MessagePair resend{li, "旧短信"};
    page.HandleEvent(UM_SMS_COMPOSE, resend);
    EXPECT_EQ(page.text(), QStringLiteral("旧短信"));
    page.HandleEvent(UM_SMS_TO, NumberRequest{wang.c_str()});
    EXPECT_EQ(page.text(), QStringLiteral("给王芳的"));
    // Two texts kept for one person both come back, the newest first.
    page.HandleEvent(UM_SMS_TO, NumberRequest{li.c_str()});
    EXPECT_EQ(page.text(), QStringLiteral("旧短信"));
    page.findChild<QPlainTextEdit*>(QStringLiteral("1001"))->clear();
    page.HandleEvent(UM_SMS_TO, NumberRequest{li.c_str()});
    EXPECT_EQ(page.text(), QStringLiteral("给李雷的"));
    EXPECT_TRUE(boxes.empty()) << "nothing had to be asked";
}

TEST_F(SmsSendPageTest, ATextWrittenForNobodyTakesTheRecipientChosenForIt) {
    page.findChild<QPlainTextEdit*>(QStringLiteral("1001"))->insertPlainText(QStringLiteral("周末聚会"));
    const std::string wang = "13912345678";
    page.HandleEvent(UM_SMS_TO, NumberRequest{wang.c_str()});
    EXPECT_EQ(page.number(), QString::fromStdString(wang));
    EXPECT_EQ(page.text(), QStringLiteral("周末聚会"));
}

} // namespace
} // namespace nb::test
