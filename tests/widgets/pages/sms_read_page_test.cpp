// The message read page driven by its reader's messages: the count, the
// record shown and stored, "下一条" and "回复", every way a read ends, and
// a message the table cannot take.
#include "page_fixture.h"

#include "services/sms_read_page.h"
#include "services/sms_spool.h"
#include "shell/messages.h"

#include <QPushButton>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace nb::test {
namespace {

using namespace std::chrono_literals;

class SmsReadPageTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        page.reader().SetTiming({600s});
    }
    // Opening the page as the main window does; the reader's start notice arrives.
    void Open() {
        main.received.clear();
        page.Prepare();
        page.HandleMessage(UM_SMS_READ_SHOW, 0, 0);
        ASSERT_TRUE(page.busy());
        ASSERT_TRUE(tap.WaitFor("AT+FSET=204\r\n"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !main.Of(UM_ACTIVITY).empty(); }, 10000));
    }
    void Deliver(const SmsRecord& record) {
        page.HandleMessage(UM_SMS_READ, 3, reinterpret_cast<LPARAM>(&record));
    }
    void Click(const char* id) {
        QTest::mouseClick(page.findChild<QPushButton*>(QString::fromLatin1(id)), Qt::LeftButton);
    }
    std::vector<Received> Ends() const {
        std::vector<Received> out;
        for (const auto& r : main.Of(UM_ACTIVITY))
            if (r.lParam == 11) out.push_back(r);
        return out;
    }

    CSmsReadPage page{main.handle(), TheModemPort()};
};

TEST_F(SmsReadPageTest, CountZeroEndsTheReadAndHidesTheIndicator) {
    Open();
    page.HandleMessage(UM_SMS_READ, 2, 0);
    EXPECT_EQ(page.status(), QStringLiteral("RUIM卡上无短信！"));
    EXPECT_EQ(page.remaining(), -1);
    EXPECT_FALSE(page.busy());
    Settle();
    EXPECT_EQ(main.Of(UM_SMS_COUNT), (std::vector<Received>{{UM_SMS_COUNT, static_cast<WPARAM>(-1), 0}}));
    EXPECT_EQ(Ends().size(), 1u);
    // Nothing left: "下一条" does nothing until a new message is announced.
    Click("1010");
    EXPECT_FALSE(page.busy());
    page.HandleMessage(UM_NEW_SMS, 0, 0);
    EXPECT_EQ(page.status(), QStringLiteral("新收到短消息"));
    EXPECT_EQ(page.remaining(), 1);
    Click("1010");
    EXPECT_TRUE(page.busy());
}

TEST_F(SmsReadPageTest, CountOneStillFetchesShowsAndStoresThatMessage) {
    AddContact("李", "雷", "13800138000");
    Open();
    page.HandleMessage(UM_SMS_READ, 2, 1);
    EXPECT_EQ(page.status(), QStringLiteral("这是RUIM卡上的最后一条短信"));
    EXPECT_EQ(page.remaining(), 0);
    // The message still comes: the card stays busy until it has.
    EXPECT_TRUE(page.busy());
    Deliver(MakeRecord("13800138000", "你好\n明天见"));
    EXPECT_FALSE(page.busy());
    EXPECT_EQ(page.number(), QStringLiteral("13800138000"));
    EXPECT_EQ(page.name(), QStringLiteral("李 雷"));
    EXPECT_EQ(page.time(), QStringLiteral("2003-09-29,14:05"));
    EXPECT_EQ(page.text(), QStringLiteral("你好\n明天见"));
    Settle();
    EXPECT_EQ(main.Of(UM_SMS_COUNT), (std::vector<Received>{{UM_SMS_COUNT, 0, 0}}));
    EXPECT_EQ(Ends().size(), 1u);
    const auto rows = Rows(SmsGetTable);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].MobilePhone, "13800138000");
    EXPECT_EQ(rows[0].FirstName, "李 雷");
    EXPECT_EQ(rows[0].Notes, "你好\n明天见");
    EXPECT_EQ(rows[0].SmsTime, "2003-09-29,14:05");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SmsReadPageTest, ACountAboveOneTellsHowManyAreLeft) {
    Open();
    page.HandleMessage(UM_SMS_READ, 2, 3);
    EXPECT_EQ(page.status(), QStringLiteral("RUIM卡上有 2 条短信"));
    EXPECT_TRUE(page.busy());
    Deliver(MakeRecord("10086", "8-bit 文字", '2'));
    EXPECT_EQ(page.text(), QStringLiteral("8-bit 文字"));
    EXPECT_EQ(page.status(), QStringLiteral("RUIM卡上有 2 条短信"));
    EXPECT_EQ(page.remaining(), 2);
    // "下一条" empties the fields but keeps the name until the next message.
    Click("1010");
    EXPECT_TRUE(page.busy());
    EXPECT_EQ(page.number(), QString());
    EXPECT_EQ(page.text(), QString());
}

TEST_F(SmsReadPageTest, AnUnknownCodingIsToldOnceAndNothingIsStored) {
    Open();
    page.HandleMessage(UM_SMS_READ, 2, 3);
    Deliver(MakeRecord("10086", "first"));
    ASSERT_EQ(Rows(SmsGetTable).size(), 1u);
    Click("1010");
    page.HandleMessage(UM_SMS_READ, 2, 2);
    Deliver(MakeRecord("10010", "????", '7', "200401020304"));
    EXPECT_EQ(boxes, std::vector<QString>{QStringLiteral("不支持的短信编码方式！")});
    EXPECT_FALSE(page.busy());
    EXPECT_EQ(page.number(), QStringLiteral("10010"));
    EXPECT_EQ(page.time(), QStringLiteral("2004-01-02,03:04"));
    const auto rows = Rows(SmsGetTable);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Notes, "first");
}

TEST_F(SmsReadPageTest, AMessageWithoutANumberIsShownButNotStored) {
    Open();
    page.HandleMessage(UM_SMS_READ, 2, 1);
    Deliver(MakeRecord("", "无号码"));
    EXPECT_EQ(page.text(), QStringLiteral("无号码"));
    EXPECT_TRUE(Rows(SmsGetTable).empty());
    // Nor is there anyone to reply to.
    Click("1012");
    Settle();
    EXPECT_TRUE(main.Of(UM_SMS_TO).empty());
}

TEST_F(SmsReadPageTest, ReplyHandsTheNumberToTheMainWindow) {
    Open();
    Click("1012");  // busy: nothing
    page.HandleMessage(UM_SMS_READ, 2, 1);
    Deliver(MakeRecord("13912345678", "回电"));
    Click("1012");
    Settle();
    EXPECT_EQ(main.smsToTexts, std::vector<std::string>{"13912345678"});
}

TEST_F(SmsReadPageTest, AReadThatFailsSaysWhy) {
    const std::tuple<UINT, int, const char*> cases[] = {
        {UM_TIMED_OUT, 22, "短信接收因超时关闭！"},
        {UM_TIMED_OUT, 21, "短信接收可能因信号差失败！"},
        {UM_WAIT_FAILED, 31, "短信接收因错误关闭！"},
    };
    for (const auto& [msg, signal, status] : cases) {
        SetWeightedSignal(signal);
        Open();
        page.HandleMessage(msg, 1, 0);  // the send page's number: not ours
        EXPECT_TRUE(page.busy());
        page.HandleMessage(msg, 2, 0);
        EXPECT_EQ(page.status(), QString::fromUtf8(status));
        EXPECT_FALSE(page.busy());
        Settle();
        EXPECT_EQ(Ends().size(), 1u);
    }
}

TEST_F(SmsReadPageTest, AMessageTheTableCannotTakeIsKeptToldOnceAndStoredLater) {
    // The table refuses every row, as a full disk would.
    Sql("CREATE TRIGGER refuse BEFORE INSERT ON sms_get BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;");
    Open();
    page.HandleMessage(UM_SMS_READ, 2, 3);
    Deliver(MakeRecord("10086", "第一条\t带制表符"));
    Click("1010");
    page.HandleMessage(UM_SMS_READ, 2, 2);
    Deliver(MakeRecord("10010", "第二条\\n"));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(Rows(SmsGetTable).empty());
    CSmsSpool spool(Folder());
    EXPECT_EQ(spool.Waiting().size(), 2u);
    struct stat st {};
    ASSERT_EQ(stat(spool.Path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    Sql("DROP TRIGGER refuse;");
    Click("1010");
    page.HandleMessage(UM_SMS_READ, 2, 1);
    Deliver(MakeRecord("10000", "第三条"));
    EXPECT_EQ(boxes.size(), 1u);
    const auto rows = Rows(SmsGetTable);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Notes, "第一条\t带制表符");
    EXPECT_EQ(rows[1].Notes, "第二条\\n");
    EXPECT_EQ(rows[2].Notes, "第三条");
    EXPECT_NE(stat(spool.Path().c_str(), &st), 0);
}

TEST_F(SmsReadPageTest, AMessageNeitherTheTableNorTheSpoolCanTakeIsSaidToBeLost) {
    Sql("CREATE TRIGGER refuse BEFORE INSERT ON sms_get BEGIN SELECT RAISE(ABORT, 'database is locked'); END;");
    CSmsSpool spool(Folder());
    ASSERT_EQ(symlink("/dev/null", spool.Path().c_str()), 0);
    Open();
    page.HandleMessage(UM_SMS_READ, 2, 1);
    Deliver(MakeRecord("10086", "无处可存"));
    EXPECT_EQ(page.text(), QStringLiteral("无处可存"));  // still on the screen to copy down
    EXPECT_EQ(boxes, std::vector<QString>{QStringLiteral("短信无法保存：数据库和暂存文件都无法写入。")});
}

} // namespace
} // namespace nb::test
