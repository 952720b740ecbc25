/*
 * Drives the SMS reader over a pty and checks what it posts, what it sends and what it leaves in
 * the spool. A read sends AT+FSET=204, then at+smsc? for the count, and at+smsr only if there is a
 * message to fetch. It reports through UM_SMS_READ: wParam 100 first, 2 with the count in lParam,
 * then 3 with the record; 4 means the spool had no room and 5 that the record was refused. Some
 * tests let the simulated card answer, others start a silent card and write the answers
 * themselves, each after its command has arrived.
 */
#include "card_fixture.h"
#include "../../unit/store/temp_dir.h"
#include "core/platform/alert.h"
#include "core/card/sms_count_query.h"
#include "core/card/sms_reader.h"
#include "core/store/sms_spool.h"
#include "core/card/sms_text.h"
#include "core/message_events.h"
#include "core/messages.h"

#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace nb {
namespace {
using namespace std::chrono_literals;
using namespace test;

const std::vector<std::string> kReadLines{"AT+FSET=204", "at+smsc?", "at+smsr"};

class ReaderOverPty : public CardFixture, public testing::WithParamInterface<cardsim::CardState> {
protected:
    // Only the spool is set up here. Each test starts the card itself, because the tests need
    // different ones.
    void SetUp() override { reader.SetSpoolFile(spool.Path()); }
    // The reader is stopped and waited for before the fixture takes the port down. The alert
    // handler is cleared because one test installs a lambda that refers to its own locals.
    void TearDown() override {
        reader.Cancel();
        EXPECT_TRUE(reader.WaitFor(2s));
        SetAlertHandler(nullptr);
        CardFixture::TearDown();
    }
    void store(const std::string& number, const std::string& text, char coding = '4') {
        cardsim::StoredMessage m;
        m.number = number;
        m.text = text;
        m.timestamp = "200309291405";
        m.coding = coding;
        ASSERT_TRUE(card->Store(m));
    }
    test::TempDir folder;
    CSmsSpool spool{folder.Path()};
    CSmsReader reader{port};
};

TEST_P(ReaderOverPty, FetchesTheOldestMessage) {
    Start(GetParam());
    store("13800138000", "你好");
    // Makes the count 2 and shows which message is fetched: the first one stored is read, and one
    // is left on the card at the end.
    store("10086", "second");
    reader.Init(hwnd());
    reader.Start();
    ASSERT_TRUE(WaitForMessage(UM_SMS_READ, 3));
    const auto& posted = recorder.posted;
    // An exact size of three shows that nothing was posted between or beside the expected steps.
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0], (Posted{UM_SMS_READ, 100, 0, {}, {}}));
    EXPECT_EQ(posted[1], (Posted{UM_SMS_READ, 2, 2, {}, {}}));
    ASSERT_TRUE(posted[2].record);
    const SmsRecord& r = *posted[2].record;
    EXPECT_EQ(SmsSender(r), "13800138000");
    EXPECT_EQ(DecodeSmsText(r), "你好");
    EXPECT_EQ(FormatSmsTime(r), "2003-09-29,14:05");
    EXPECT_EQ(card->ReceivedLines(), kReadLines);
    EXPECT_EQ(card->StoredCount(), 1);
    EXPECT_EQ(port.ClientCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cards, ReaderOverPty,
                         testing::Values(cardsim::CardState{}, ChunkedCard(80, 1), ChunkedCard(1, 0), EchoingCard()));

// TEST_F on a parameterised fixture runs once and has no parameter, so these tests must not call
// GetParam().
TEST_F(ReaderOverPty, EightBitGbkBody) {
    Start();
    store("10086", "话费余额 12.5", '2');
    reader.Init(hwnd());
    reader.Start();
    ASSERT_TRUE(WaitForMessage(UM_SMS_READ, 3));
    EXPECT_EQ(DecodeSmsText(*Messages(UM_SMS_READ).back().record), "话费余额 12.5");
}

TEST_F(ReaderOverPty, CountOnlyNeverFetches) {
    Start();
    store("10086", "x");
    reader.Init(hwnd());
    reader.SetCountOnly(1);
    reader.Start();
    ASSERT_TRUE(WaitForMessage(UM_SMS_READ, 2));
    // The run has to be over before the lists are compared; otherwise a fetch that followed the
    // count could still be on its way.
    EXPECT_TRUE(reader.WaitFor(5s));
    Settle();
    EXPECT_EQ(recorder.posted, (std::vector<Posted>{{UM_SMS_READ, 100, 0, {}, {}}, {UM_SMS_READ, 2, 1, {}, {}}}));
    EXPECT_EQ(card->ReceivedLines(), (std::vector<std::string>{"AT+FSET=204", "at+smsc?"}));
}

TEST_F(ReaderOverPty, EmptyCardEndsWithTheCount) {
    Start();
    reader.Init(hwnd());
    reader.Start();
    ASSERT_TRUE(WaitForMessage(UM_SMS_READ, 2));
    EXPECT_TRUE(reader.WaitFor(5s));
    Settle();
    EXPECT_EQ(recorder.posted, (std::vector<Posted>{{UM_SMS_READ, 100, 0, {}, {}}, {UM_SMS_READ, 2, 0, {}, {}}}));
    EXPECT_EQ(card->ReceivedLines(), (std::vector<std::string>{"AT+FSET=204", "at+smsc?"}));
}

TEST_F(ReaderOverPty, TheRecordIsInTheSpoolBeforeItIsPosted) {
    Start(ChunkedCard(7, 5));
    store("13800138000", "你好");
    reader.Init(hwnd());
    reader.Start();
    ASSERT_TRUE(WaitForMessage(UM_SMS_READ, 3));
    const auto waiting = spool.Waiting();
    ASSERT_EQ(waiting.size(), 1u);
    // The spool holds the same bytes the reader kept, and slot() is the offset at which they lie
    // there.
    EXPECT_EQ(waiting[0].bytes, reader.recordBytes());
    EXPECT_EQ(waiting[0].offset, reader.slot());
    EXPECT_EQ(reader.recordBytes().substr(0, 2), std::string("\x07\x04", 2));
}

TEST_F(ReaderOverPty, ARefusedRecordEndsTheReadWithItsBytesWithoutABoxOfItsOwn) {
    Start(SilentCard());
    // The alert handler may be called on a thread other than the test's, so the list is guarded on
    // both sides.
    std::mutex lock;
    std::vector<std::string> alerts;
    SetAlertHandler([&](const std::string& text, AlertIcon) {
        std::lock_guard g(lock);
        alerts.push_back(text);
    });
    reader.Init(hwnd());
    reader.SetTiming({600ms, 20s});
    reader.Start();
    ASSERT_TRUE(WaitForLine("AT+FSET=204"));
    Raw("\r\n+FSET:0x204\r\n\r\nOK\r\n");
    ASSERT_TRUE(WaitForLine("at+smsc?"));
    Raw("\r\n+SMSC: 1\r\n\r\nOK\r\n");
    ASSERT_TRUE(WaitForLine("at+smsr"));
    // A parameter of a type no card is known to send.
    const std::string record("\x07\x04,\x00\x02\x05" "10086" ",\x00\x10\x02\x00" "4"
                             ",\x00\x40\x0c" "200309291405" ",\x00\x08\x02\x00" "A\r\nOK\r\n", 45);
    Raw(record);
    ASSERT_TRUE(WaitForMessage(UM_SMS_READ, 5));
    EXPECT_EQ(Messages(UM_SMS_READ).back().text, record);
    EXPECT_EQ(reader.recordBytes(), record);
    EXPECT_EQ(std::any_cast<SmsReadEvent>(Messages(UM_SMS_READ).back().event).refusal, "未支持的短信属性数据类型！");
    // A refused record is spooled too, so its bytes are kept although it could not be read as a
    // message.
    EXPECT_EQ(spool.Waiting().at(0).bytes, record);
    std::lock_guard g(lock);
    EXPECT_TRUE(alerts.empty()) << "the page that owns the reader tells the user";
}

TEST_F(ReaderOverPty, WithNoRoomForTheRecordTheCardIsNotAsked) {
    Start();
    store("10086", "x");
    // A directory now stands at the spool's path, so opening it for writing fails with EISDIR,
    // which arrives as lParam.
    ASSERT_EQ(mkdir(spool.Path().c_str(), 0700), 0);  // no file can go there
    reader.Init(hwnd());
    reader.Start();
    ASSERT_TRUE(WaitForMessage(UM_SMS_READ, 4));
    EXPECT_EQ(Messages(UM_SMS_READ).back().lParam, EISDIR);
    // Fetching takes a message off the card, so at+smsr must not go out when the record cannot be
    // kept; the message is still stored.
    EXPECT_EQ(card->ReceivedLines(), (std::vector<std::string>{"AT+FSET=204", "at+smsc?"}));
    EXPECT_EQ(card->StoredCount(), 1);
    EXPECT_EQ(port.ClientCount(), 0);
}

TEST_F(ReaderOverPty, ChatterDoesNotKeepAReadAlivePastItsDeadline) {
    Start(SilentCard());
    reader.Init(hwnd());
    // The limit for one reply is 10s and the one for the whole read 1s, so only the latter can end
    // the run within the 5s allowed below.
    reader.SetTiming({10s, 1s});
    Chatter chatter(*card, 100ms);
    const auto begin = std::chrono::steady_clock::now();
    reader.Start();
    // For a time-out, wParam tells who gave up: 2 is the reader, as 1 is the sender and 0 the
    // volume query.
    ASSERT_TRUE(WaitForMessage(UM_TIMED_OUT, 2, 8s));
    const auto took = std::chrono::steady_clock::now() - begin;
    EXPECT_GE(took, 900ms);
    EXPECT_LT(took, 5s);
    EXPECT_EQ(reader.done(), 1);
}

TEST_F(ReaderOverPty, UnsolicitedLinesAroundEveryAnswer) {
    Start(SilentCard());
    reader.Init(hwnd());
    reader.Start();
    const std::string ring = "\r\nRING\r\n\r\nCNI: 13800138000\r\n";
    ASSERT_TRUE(WaitForLine("AT+FSET=204"));
    Raw(ring + "\r\n+FSET:0x204\r\n\r\nSMSR\r\n\r\nOK\r\n" + ring);
    ASSERT_TRUE(WaitForLine("at+smsc?"));
    Raw("\r\nMISSED_CALL : 1\r\n\r\n+SMSC: 1\r\n\r\nRING\r\n\r\nOK\r\n");
    ASSERT_TRUE(WaitForLine("at+smsr"));
    // The record holds zero bytes, so its length of 47 is given; without it the string would end
    // at the first zero. The literal is cut after each length byte because a hex escape takes in
    // every hex digit that follows, so \x05 joined to 10086 would be one escape.
    Raw(ring + std::string("\x07\x04,\x00\x02\x05" "10086" ",\x00\x10\x02\x00" "4"
                           ",\x00\x20\x0c" "200309291405" ",\x00\x08\x04" "\x4f\x60\x59\x7d" "\r\nOK\r\n", 47) + ring);
    ASSERT_TRUE(WaitForMessage(UM_SMS_READ, 3));
    EXPECT_EQ(Messages(UM_SMS_READ)[1].lParam, 1);
    EXPECT_EQ(DecodeSmsText(*Messages(UM_SMS_READ).back().record), "你好");
}

TEST_F(CardFixture, CountQueryWithEchoOnReadsTheCount) {
    cardsim::CardState s = EchoingCard();
    Start(s);
    for (int k = 0; k < 3; ++k) {
        cardsim::StoredMessage m;
        m.number = "10086";
        m.text = "x";
        ASSERT_TRUE(card->Store(m));
    }
    CSmsCountQuery query(port);
    Worker w = query.StartThread();
    ASSERT_TRUE(w.WaitFor(10s));
    EXPECT_EQ(query.count(), 3);

    Control("silent on");
    query.SetTiming({300ms});
    Worker silent = query.StartThread();
    ASSERT_TRUE(silent.WaitFor(10s));
    // The failed query replaces the earlier 3 with -1, so an old count is not mistaken for a new
    // one.
    EXPECT_EQ(query.count(), -1);
}

} // namespace
} // namespace nb
