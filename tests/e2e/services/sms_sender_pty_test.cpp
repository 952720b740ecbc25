/*
 * Sends messages through the SMS sender and checks the outcome it posts and what reached the card.
 * A send goes AT+FSET=200, AT+SMSG=1, the message block, then at+smss? until the card gives a
 * final status or a limit runs out. UM_SMS_SEND_RESULT carries 100, then 1, then the outcome 2, 3
 * or 4; a send that runs out of time posts UM_TIMED_OUT with wParam 1 instead of an outcome.
 */
#include "card_fixture.h"
#include "../../unit/store/temp_dir.h"
#include "core/card/sms_reader.h"
#include "core/card/sms_sender.h"
#include "core/card/sms_text.h"
#include "core/messages.h"

#include <algorithm>

namespace nb {
namespace {
using namespace std::chrono_literals;
using namespace test;

class SenderOverPty : public CardFixture {
protected:
    // The message is encoded before the run starts. A failed ASSERT leaves this helper at once, so
    // no run is started for a message that could not be encoded.
    void send(const std::string& number, const std::string& text) {
        sender.Init(hwnd());
        ASSERT_EQ(sender.SetMessage(number, text), kSmsEncoded);
        sender.Start();
    }
    // Counts over all lines the card has received so far, not just those of the latest send.
    int polls() const {
        const auto lines = card->ReceivedLines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), "at+smss?"));
    }
    std::vector<WPARAM> results() const {
        std::vector<WPARAM> out;
        for (const auto& p : Messages(UM_SMS_SEND_RESULT)) out.push_back(p.wParam);
        return out;
    }
    CSmsSender sender{port};
    // The first limit is for one reply and the second for the whole send; tests that need a
    // time-out shorten one of the two.
    void SetUp() override { sender.SetTiming({3s, 60s, 50ms}); }
    void TearDown() override {
        sender.Cancel();
        EXPECT_TRUE(sender.WaitFor(2s));
        CardFixture::TearDown();
    }
};

TEST_F(SenderOverPty, SentMessageReachesTheCard) {
    Start(EchoingCard());
    send("13800138000", "abc");
    ASSERT_TRUE(WaitForMessage(UM_SMS_SEND_RESULT, 2));
    EXPECT_EQ(results(), (std::vector<WPARAM>{100, 1, 2}));
    for (const auto& p : Messages(UM_SMS_SEND_RESULT)) EXPECT_EQ(p.lParam, 0);
    EXPECT_EQ(card->ReceivedLines(), (std::vector<std::string>{"AT+FSET=200", "AT+SMSG=1", "at+smss?"}));
    const auto sent = card->LastSentMessage();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->number, "13800138000");
    EXPECT_EQ(sent->text, "abc");
    EXPECT_EQ(sent->block.size(), 35u);
    EXPECT_EQ(port.ClientCount(), 0);
}

TEST_F(SenderOverPty, OutcomesByStatus) {
    Start();
    // Pairs of the card's status and the outcome expected for it: 1 gives 2, 2 gives 3 and 6 gives
    // 4.
    const std::pair<int, WPARAM> table[] = {{1, 2}, {2, 3}, {6, 4}};
    for (auto [status, outcome] : table) {
        // Without this, results() would still hold the round before, such as 100, 1, 2, 100, 1, 3
        // in the second one.
        recorder.posted.clear();
        Control("sendstatus " + std::to_string(status));
        send("10086", "x");
        ASSERT_TRUE(WaitForMessage(UM_SMS_SEND_RESULT, outcome)) << status;
        EXPECT_EQ(results(), (std::vector<WPARAM>{100, 1, outcome})) << status;
        // The same sender is used again in the next round, so its run has to be over first.
        EXPECT_TRUE(sender.WaitFor(5s));
    }
}

TEST_F(SenderOverPty, StillSendingIsPolledAgain) {
    Start(ChunkedCard(1, 0));
    Control("sendstatus 1 2");
    send("10086", "poll");
    ASSERT_TRUE(WaitForMessage(UM_SMS_SEND_RESULT, 2));
    // The card reports still sending twice and is then asked once more for the final status: 2 + 1
    // = 3.
    EXPECT_EQ(polls(), 3);
}

TEST_F(SenderOverPty, StatusZeroOrSevenIsIgnoredUntilTheTimeOut) {
    Start();
    // Neither status leads to an outcome, so the shortened 500 ms limit ends the run long before
    // the 60s one.
    sender.SetTiming({500ms, 60s, 50ms});
    for (int status : {0, 7}) {
        recorder.posted.clear();
        Control("sendstatus " + std::to_string(status));
        send("10086", "x");
        ASSERT_TRUE(WaitForMessage(UM_TIMED_OUT, 1)) << status;
        EXPECT_EQ(results(), (std::vector<WPARAM>{100, 1})) << status;
    }
}

TEST_F(SenderOverPty, EndlessSendingEndsAtTheOverallDeadline) {
    Start();
    // The card answers each poll, so the 3s reply limit is not reached; the answers far outlast
    // the 1500 ms for the whole send, which has to end it.
    Control("sendstatus 1 100000");
    sender.SetTiming({3s, 1500ms, 50ms});
    const auto begin = std::chrono::steady_clock::now();
    send("10086", "x");
    ASSERT_TRUE(WaitForMessage(UM_TIMED_OUT, 1, 10s));
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 6s);
    EXPECT_GT(polls(), 3);
    EXPECT_EQ(results(), (std::vector<WPARAM>{100, 1}));
}

TEST_F(SenderOverPty, SilentCardTimesOutBeforeAnyBlockIsWritten) {
    Start(SilentCard());
    sender.SetTiming({300ms, 60s, 50ms});
    send("10086", "x");
    ASSERT_TRUE(WaitForMessage(UM_TIMED_OUT, 1));
    // Only 100 is posted. The 1 seen in the other tests needs the card's answers, which do not
    // come here.
    EXPECT_EQ(results(), (std::vector<WPARAM>{100}));
    EXPECT_FALSE(card->LastSentMessage());
}

TEST_F(SenderOverPty, ChatterDoesNotKeepASendAlivePastItsDeadline) {
    Start(SilentCard());
    sender.SetTiming({10s, 1s, 50ms});
    Chatter chatter(*card, 100ms);
    const auto begin = std::chrono::steady_clock::now();
    send("10086", "x");
    ASSERT_TRUE(WaitForMessage(UM_TIMED_OUT, 1, 8s));
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 5s);
    EXPECT_EQ(results(), (std::vector<WPARAM>{100}));
}

TEST_F(SenderOverPty, UnsolicitedLinesInsideTheStatusAnswer) {
    Start(SilentCard());
    send("10086", "x");
    ASSERT_TRUE(WaitForLine("AT+FSET=200"));
    Raw("\r\n+FSET:0x200\r\n\r\nOK\r\n");
    ASSERT_TRUE(WaitForLine("AT+SMSG=1"));
    Raw("\r\nRING\r\n\r\nOK\r\n");
    // A silent card takes no block: its bytes run into the next line.
    ASSERT_TRUE(queue.PumpUntil(
        [&] {
            const auto lines = card->ReceivedLines();
            // back() needs a line to exist, so emptiness is tested first. The end is compared, not
            // the whole line, because the block's bytes stand before the poll.
            return !lines.empty() && lines.back().ends_with("at+smss?");
        },
        10s));
    Raw("\r\n+SMSS: 1\r\n\r\nRING\r\n\r\nCNI: 1\r\n\r\nOK\r\n");
    ASSERT_TRUE(WaitForMessage(UM_SMS_SEND_RESULT, 2));
    EXPECT_EQ(results(), (std::vector<WPARAM>{100, 1, 2}));
}

TEST_F(SenderOverPty, ChineseAndEmojiSurviveTheRoundTrip) {
    Start();
    // The emoji lies beyond the 16-bit range, so a coding with 16-bit units has to carry it as a
    // pair; the other characters each fit in one.
    const std::string text = "你好，世界 😀 test ✓";
    send("13800138000", text);
    ASSERT_TRUE(WaitForMessage(UM_SMS_SEND_RESULT, 2));
    const auto sent = card->LastSentMessage();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->text, text);

    // A sent message is not among the stored ones, so it is put there by hand for the reader to
    // fetch.
    cardsim::StoredMessage m;
    m.number = sent->number;
    m.text = sent->text;
    ASSERT_TRUE(card->Store(m));
    test::TempDir folder;
    CSmsReader reader(port);
    reader.SetSpoolFile(folder.File(kSpoolFileName));
    reader.Init(hwnd());
    reader.Start();
    ASSERT_TRUE(WaitForMessage(UM_SMS_READ, 3));
    const SmsRecord r = *Messages(UM_SMS_READ).back().record;
    EXPECT_EQ(DecodeSmsText(r), text);
    EXPECT_EQ(SmsSender(r), "13800138000");
}

} // namespace
} // namespace nb
