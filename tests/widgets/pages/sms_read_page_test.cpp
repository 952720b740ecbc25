// The message read page driven by its reader's messages, and by a card
// answering on the line: the count, the record shown and stored, "下一条"
// and "回复", every way a read ends, a message the table cannot take, one
// there is no room to keep, and records that cannot be decoded.
#include "page_fixture.h"

#include "../../unit/card/record_bytes.h"
#include "gui/pages/sms_read_page.h"
#include "core/store/sms_spool.h"
#include "core/messages.h"
#include "core/store/sms_quarantine.h"

#include <QPushButton>
#include <QTest>
#include <functional>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace nb::test {
namespace {

using namespace std::chrono_literals;

// Drives the page in two ways. Open and Deliver hand it the events its reader would post, while
// ReadFromCard plays the card on the line and lets the page's own reader collect and decode the
// bytes. The second way is needed wherever the raw bytes, the spool or a time-out matter.
class SmsReadPageTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        // Ten minutes is far beyond a test's length, so the reader does not time out while a test
        // posts events in its place. The test of a record cut short sets 500 ms instead.
        page.reader().SetTiming({600s});
    }
    // Opening the page as the main window does; the reader's start notice arrives.
    void Open() {
        // Cleared first, so that the activity notice awaited at the end belongs to this opening
        // and not to an earlier one.
        main.received.clear();
        page.Prepare();
        page.HandleMessage(UM_SMS_READ_SHOW, 0, 0);
        ASSERT_TRUE(page.busy());
        ASSERT_TRUE(tap.WaitFor("AT+FSET=204\r\n"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !main.Of(UM_ACTIVITY).empty(); }, 10000));
    }
    // As the reader hands a record over: its bytes in a slot of the spool
    // first; the read ends once the store has it.
    void Deliver(const SmsRecord& record) {
        // The record is turned back into the bytes a card would send, because the spool keeps raw
        // bytes and not the decoded record.
        const std::string bytes =
            RecordBytes({Number(record.number), Coding(static_cast<char>(record.coding[1])), Stamp(record.timeStamp),
                         Body({reinterpret_cast<const char*>(record.userData), record.dataLength})});
        CSpoolSlot slot;
        ASSERT_EQ(slot.Reserve(CSmsSpool(Folder()).Path()), 0);
        slot.Fill(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
        // The slot is complete before the event is handled, so the page finds the message in the
        // spool when it comes to store it.
        slot.Finish();
        page.HandleEvent(UM_SMS_READ, SmsReadEvent{.step = SmsReadStep::Record, .record = record});
        ASSERT_TRUE(WaitIdle());
    }
    bool WaitIdle() { return QTest::qWaitFor([&] { return !page.busy(); }, 10000); }
    // One read with the card on the line: it answers the mode and the count,
    // then `answer` to "at+smsr"; waits until the page is idle again.
    void ReadFromCard(const std::string& answer, int count = 1, const std::function<void()>& whenAsked = {}) {
        // Successive reads send the same commands. Without this, WaitFor would match those of the
        // previous read and the answers would go out too early.
        tap.Forget();
        // Announcing a message makes "下一条" work again even if the last count left nothing to
        // fetch; the click on it then starts the read.
        page.HandleMessage(UM_NEW_SMS, 0, 0);
        Click("1010");
        ASSERT_TRUE(tap.WaitFor("AT+FSET=204\r\n"));
        tap.Answer("\r\n+FSET:0x204\r\n\r\nOK\r\n");
        ASSERT_TRUE(tap.WaitFor("at+smsc?\r\n"));
        tap.Answer("\r\n+SMSC: " + std::to_string(count) + "\r\n\r\nOK\r\n");
        // An empty answer stands for a read that ends after the count, without the card being
        // asked for a message.
        if (!answer.empty()) {
            ASSERT_TRUE(tap.WaitFor("at+smsr\r\n"));
            // Runs after the page has asked for the message and before the card answers, the one
            // moment when a test can disturb the spool in the middle of a read.
            if (whenAsked) whenAsked();
            tap.Answer(answer);
        }
        ASSERT_TRUE(WaitIdle());
    }
    std::vector<QuarantinedRecord> Quarantined() {
        std::vector<QuarantinedRecord> rows;
        EXPECT_EQ(CSmsQuarantine(Folder()).LoadAll(rows), 1);
        return rows;
    }
    void Click(const char* id) {
        QTest::mouseClick(page.findChild<QPushButton*>(QString::fromLatin1(id)), Qt::LeftButton);
    }
    // An activity notice with lParam 11 marks the end of a busy spell. Counting them shows that a
    // read ended once and not twice.
    std::vector<Received> Ends() const {
        std::vector<Received> out;
        for (const auto& r : main.Of(UM_ACTIVITY))
            if (r.lParam == 11) out.push_back(r);
        return out;
    }

    // Constructed before SetUp runs, so it gets the port while that is still closed. As a member
    // of the derived class it is destroyed before the main window and the tap.
    CSmsReadPage page{main.handle(), TheModemPort()};
};

// What remains is the count less the message about to be fetched, so 0 gives -1, 1 gives 0 and 3
// gives 2. At -1 there is nothing to fetch and the read ends at once.
TEST_F(SmsReadPageTest, CountZeroEndsTheReadAndHidesTheIndicator) {
    Open();
    page.HandleEvent(UM_SMS_READ, SmsReadEvent{SmsReadStep::Count, 0});
    EXPECT_EQ(page.status(), QStringLiteral("RUIM卡上无短信！"));
    EXPECT_EQ(page.remaining(), -1);
    EXPECT_FALSE(page.busy());
    Settle();
    // The -1 travels as an unsigned WPARAM, so the expected value needs the same cast.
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

// With a count of 1 the remaining number is already 0 while the message itself is still to come,
// so 0 must not be taken for the end of the read. The stamp 200309291405 is shown and stored as
// 2003-09-29,14:05, and the row's FirstName takes the contact's last and first name joined by a
// blank.
TEST_F(SmsReadPageTest, CountOneStillFetchesShowsAndStoresThatMessage) {
    AddContact("李", "雷", "13800138000");
    Open();
    page.HandleEvent(UM_SMS_READ, SmsReadEvent{SmsReadStep::Count, 1});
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

// Coding '2' makes MakeRecord store the text as GBK, so this also covers the page's second way of
// decoding. The delivery leaves status and remaining number as the count set them.
TEST_F(SmsReadPageTest, ACountAboveOneTellsHowManyAreLeft) {
    Open();
    page.HandleEvent(UM_SMS_READ, SmsReadEvent{SmsReadStep::Count, 3});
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

// The first message is stored normally, which shows that the unreadable one adds no row and leaves
// the earlier row alone. Number and time do not depend on the coding, so they are still shown and
// are kept in the quarantine with the bytes.
TEST_F(SmsReadPageTest, AnUnknownCodingIsToldOnceAndKeptAsUndecodable) {
    Open();
    page.HandleEvent(UM_SMS_READ, SmsReadEvent{SmsReadStep::Count, 3});
    Deliver(MakeRecord("10086", "first"));
    ASSERT_EQ(Rows(SmsGetTable).size(), 1u);
    Click("1010");
    page.HandleEvent(UM_SMS_READ, SmsReadEvent{SmsReadStep::Count, 2});
    Deliver(MakeRecord("10010", "????", '7', "200401020304"));
    EXPECT_EQ(boxes, std::vector<QString>{QStringLiteral("不支持的短信编码方式！")});
    EXPECT_FALSE(page.busy());
    EXPECT_EQ(page.number(), QStringLiteral("10010"));
    EXPECT_EQ(page.time(), QStringLiteral("2004-01-02,03:04"));
    const auto rows = Rows(SmsGetTable);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Notes, "first");
    const auto kept = Quarantined();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].number, "10010");
    EXPECT_EQ(kept[0].time, "2004-01-02,03:04");
    EXPECT_EQ(kept[0].hex.substr(0, 4), "0704");
    // Once quarantined, the record must leave the spool, or it would be there twice.
    EXPECT_TRUE(CSmsSpool(Folder()).Waiting().empty());
}

TEST_F(SmsReadPageTest, AMessageWithoutANumberIsShownAndStored) {
    Open();
    page.HandleEvent(UM_SMS_READ, SmsReadEvent{SmsReadStep::Count, 1});
    Deliver(MakeRecord("", "无号码"));
    EXPECT_EQ(page.text(), QStringLiteral("无号码"));
    const auto rows = Rows(SmsGetTable);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].MobilePhone, "");
    EXPECT_EQ(rows[0].Notes, "无号码");
    // There is no one to reply to.
    Click("1012");
    Settle();
    EXPECT_TRUE(main.Of(UM_SMS_TO).empty());
}

// The list must hold exactly one number, which proves both that the click while busy was ignored
// and that the later one worked.
TEST_F(SmsReadPageTest, ReplyHandsTheNumberToTheMainWindow) {
    Open();
    Click("1012");  // busy: nothing
    page.HandleEvent(UM_SMS_READ, SmsReadEvent{SmsReadStep::Count, 1});
    Deliver(MakeRecord("13912345678", "回电"));
    Click("1012");
    Settle();
    EXPECT_EQ(main.smsToTexts, std::vector<std::string>{"13912345678"});
}

// The wording of a time-out turns between the readings 21 and 22: at 22 the time-out itself is
// blamed, at 21 the weak signal. The reading is set before the page opens, and an end notice for
// another transaction must leave the read running.
TEST_F(SmsReadPageTest, AReadThatFailsSaysWhy) {
    const std::tuple<UINT, int, const char*> cases[] = {
        {UM_TIMED_OUT, 22, "短信接收因超时关闭！"},
        {UM_TIMED_OUT, 21, "短信接收可能因信号差失败！"},
        {UM_WAIT_FAILED, 31, "短信接收因错误关闭！"},
    };
    for (const auto& [msg, signal, status] : cases) {
        SetWeightedSignal(signal);
        Open();
        page.HandleEvent(msg, TransactionEndEvent{Transaction::MessageSend});  // the send page's: not ours
        EXPECT_TRUE(page.busy());
        page.HandleEvent(msg, TransactionEndEvent{Transaction::MessageRead});
        EXPECT_EQ(page.status(), QString::fromUtf8(status));
        EXPECT_TRUE(WaitIdle());
        Settle();
        EXPECT_EQ(Ends().size(), 1u);
    }
}

// Follows messages that fail to be stored from the spool into the table. Two failures in a row
// give one box and two waiting slots; once the table accepts rows again, the next read stores the
// waiting ones along with its own.
TEST_F(SmsReadPageTest, AMessageTheTableCannotTakeIsKeptToldOnceAndStoredLater) {
    // The table refuses every row, as a full disk would.
    Sql("CREATE TRIGGER refuse BEFORE INSERT ON sms_get BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;");
    Open();
    page.HandleEvent(UM_SMS_READ, SmsReadEvent{SmsReadStep::Count, 3});
    // The tab here and the backslash followed by n in the second text must come back unchanged, so
    // the way through the spool may neither split nor unescape them.
    Deliver(MakeRecord("10086", "第一条\t带制表符"));
    Click("1010");
    page.HandleEvent(UM_SMS_READ, SmsReadEvent{SmsReadStep::Count, 2});
    Deliver(MakeRecord("10010", "第二条\\n"));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(Rows(SmsGetTable).empty());
    CSmsSpool spool(Folder());
    EXPECT_EQ(spool.Waiting().size(), 2u);
    struct stat st {};
    ASSERT_EQ(stat(spool.Path().c_str(), &st), 0);
    // The waiting file holds private messages, so its owner alone may read or write it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    Sql("DROP TRIGGER refuse;");
    Click("1010");
    page.HandleEvent(UM_SMS_READ, SmsReadEvent{SmsReadStep::Count, 1});
    Deliver(MakeRecord("10000", "第三条"));
    EXPECT_EQ(boxes.size(), 1u);
    const auto rows = Rows(SmsGetTable);
    ASSERT_EQ(rows.size(), 3u);
    // The waiting messages go in before the new one, so the rows keep the order of arrival.
    EXPECT_EQ(rows[0].Notes, "第一条\t带制表符");
    EXPECT_EQ(rows[1].Notes, "第二条\\n");
    EXPECT_EQ(rows[2].Notes, "第三条");
    // stat fails because the spool file is removed once nothing waits in it.
    EXPECT_NE(stat(spool.Path().c_str(), &st), 0);
}

TEST_F(SmsReadPageTest, WithNoRoomInTheSpoolTheMessageIsLeftOnTheCardAndThatIsToldOnce) {
    CSmsSpool spool(Folder());
    // A symbolic link where the spool file belongs makes reserving a slot fail with ELOOP, whose
    // text the box must carry. No disk has to be filled for this.
    ASSERT_EQ(symlink("/dev/null", spool.Path().c_str()), 0);
    for (int read = 0; read < 2; ++read) {
        main.received.clear();
        ReadFromCard({}, 2);
        Settle();
        EXPECT_EQ(tap.Written().find("at+smsr"), std::string::npos) << "the card is not asked for the message";
        // Nothing was fetched, so the number stays at 2 and is not lowered to 1 as it is for a
        // message on its way.
        EXPECT_EQ(page.remaining(), 2);
        EXPECT_EQ(main.Of(UM_SMS_COUNT).back().wParam, 2u);
        EXPECT_TRUE(page.status().contains(QStringLiteral("仍保存在RUIM卡上"))) << page.status().toStdString();
    }
    // Two reads failed for the same reason, yet the user was told once.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], page.status());
    EXPECT_TRUE(boxes[0].contains(QString::fromLocal8Bit(std::strerror(ELOOP))));
    // Room again: the next read fetches and stores it.
    ASSERT_EQ(unlink(spool.Path().c_str()), 0);
    ReadFromCard(ExampleRecord(), 2);
    EXPECT_EQ(page.text(), QStringLiteral("你好"));
    ASSERT_EQ(Rows(SmsGetTable).size(), 1u);
    EXPECT_EQ(boxes.size(), 1u);
}

// Once a slot has been reserved the page goes ahead and asks the card, so losing the file after
// that must not lose the message: the row is then written from the record in memory. If the table
// refuses as well, nothing can keep the message, and the user gets a box while the text stays on
// the page.
TEST_F(SmsReadPageTest, ARecordTheSpoolLostAfterItsSlotWasMadeIsStoredFromTheRead) {
    const std::string spool = CSmsSpool(Folder()).Path();
    // The slot is made by the time the card is asked; the file it is in goes.
    const auto readWithTheSpoolTakenAway = [&] {
        // Renaming takes the file away from its path without an error for whoever still has it
        // open.
        ReadFromCard(ExampleRecord(), 1, [&] { ASSERT_EQ(std::rename(spool.c_str(), (spool + ".gone").c_str()), 0); });
    };
    readWithTheSpoolTakenAway();
    ASSERT_EQ(Rows(SmsGetTable).size(), 1u);
    EXPECT_TRUE(boxes.empty());
    // With the table refusing too, the user is told it could not be kept.
    Sql("CREATE TRIGGER refuse BEFORE INSERT ON sms_get BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;");
    readWithTheSpoolTakenAway();
    EXPECT_EQ(page.text(), QStringLiteral("你好"));
    EXPECT_EQ(boxes, std::vector<QString>{QStringLiteral("短信无法保存：数据库和暂存文件都无法写入。")});
}

// Two records the reader refuses for different reasons, one with a parameter of an unknown type
// and one with a sender of 33 digits. Each reason gets its own box, and what could be read before
// or after the bad part is still kept.
TEST_F(SmsReadPageTest, RefusedRecordsAreToldOnceAndKeptWithTheirBytes) {
    const std::string unknownType = RecordBytes({Number("13800138000"), Coding('4'), {0x0040, "?"}, Stamp("200309291405")});
    const std::string longSender = RecordBytes({Number(std::string(33, '1')), Coding('4'), Stamp("200401020304"),
                                                Body(kNiHaoUcs2)});
    ReadFromCard(unknownType);
    EXPECT_EQ(page.number(), QStringLiteral("13800138000"));
    EXPECT_EQ(page.time(), QStringLiteral("2003-09-29,14:05"));
    ReadFromCard(longSender);
    EXPECT_EQ(page.number(), QString());
    EXPECT_EQ(boxes, (std::vector<QString>{QStringLiteral("未支持的短信属性数据类型！"), QStringLiteral("不支持的短信参数")}));
    EXPECT_TRUE(Rows(SmsGetTable).empty());
    const auto kept = Quarantined();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], (QuarantinedRecord{"1", "13800138000", "2003-09-29,14:05", HexDigits(unknownType)}));
    // The number is left empty instead of being cut to fit, while the time after it is still read.
    // The hex holds the complete record, so nothing of it is lost.
    EXPECT_EQ(kept[1], (QuarantinedRecord{"2", "", "2004-01-02,03:04", HexDigits(longSender)}));
    EXPECT_TRUE(CSmsSpool(Folder()).Waiting().empty());
}

// Where the bytes stop decides what becomes of them. The first 20 bytes hold the sender but no
// complete message, so they go to the quarantine as they came; a record that lacks just its last 4
// bytes, the closing "OK" and line end, is stored as a message.
TEST_F(SmsReadPageTest, ARecordCutShortByATimeOutIsKeptAsUndecodable) {
    page.reader().SetTiming({std::chrono::milliseconds(500)});
    const std::string record = ExampleRecord();
    const std::string part = record.substr(0, 20);
    ReadFromCard(part);
    EXPECT_EQ(page.status(), QStringLiteral("短信接收因超时关闭！"));
    const auto kept = Quarantined();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].hex, HexDigits(part));
    EXPECT_EQ(kept[0].number, "13800138000");
    // Its four parameters came, only the closing "OK" did not: that is a message.
    ReadFromCard(record.substr(0, record.size() - 4));
    const auto rows = Rows(SmsGetTable);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Notes, "你好");
}

TEST_F(SmsReadPageTest, TextsEndAtTheirFirstZeroShownAndStoredAlike) {
    // The lengths are given because the bodies contain zero bytes, at which a string built from
    // the bare literal would stop. In the first body a zero unit, 00 00, ends the text after 00
    // 58, the X; the single zero byte in front of 58 does not. In the second, one zero byte ends
    // it after "8bit".
    const std::pair<std::string, char> bodies[] = {
        {std::string("\x00\x58\x00\x00\x00\x59", 6), '4'},
        {std::string("\x38\x62\x69\x74\x00\x74\x61\x69\x6C", 9), '2'},
    };
    for (const auto& [body, coding] : bodies)
        ReadFromCard(RecordBytes({Number("10086"), Coding(coding), Stamp("200309291405"), Body(body)}));
    const auto rows = Rows(SmsGetTable);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Notes, "X");
    EXPECT_EQ(rows[1].Notes, "8bit");
    EXPECT_EQ(page.text(), QStringLiteral("8bit"));
}

// The same bytes turn up three times: read and stored, left behind in a slot, and read again. Two
// rows are expected, because the leftover repeats the first while the later read counts as new.
// Comparing texts alone could not tell these apart.
TEST_F(SmsReadPageTest, ALeftoverAlreadyStoredIsNotAddedTwiceButASecondMessageOfTheSameTextIs) {
    // A run killed after its store but before its slot was taken out.
    const std::string record = ExampleRecord();
    ReadFromCard(record);
    ASSERT_EQ(Rows(SmsGetTable).size(), 1u);
    CSpoolSlot leftover;
    ASSERT_EQ(leftover.Reserve(CSmsSpool(Folder()).Path()), 0);
    leftover.Fill(reinterpret_cast<const std::uint8_t*>(record.data()), static_cast<int>(record.size()));
    leftover.Finish();
    // The same text from the same sender in the same minute, read now, is a message of its own.
    ReadFromCard(record);
    EXPECT_EQ(Rows(SmsGetTable).size(), 2u);
    // The leftover slot must be cleared although it added no row, or it would be looked at again
    // on later reads.
    EXPECT_TRUE(CSmsSpool(Folder()).Waiting().empty());
    EXPECT_TRUE(boxes.empty());
}

} // namespace
} // namespace nb::test
