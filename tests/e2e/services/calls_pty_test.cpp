/*
 * Drives the call dialer and the call answerer against a simulated card on a pty, and checks the
 * messages they post and the lines the card receives. A test starts the card, sets a call going,
 * then plays the far end through Control or Raw, waiting for one result before it takes the next
 * step. In the result lists checked here 100 comes first, 2 follows a BEGIN line, 4 follows the OK
 * to a key tone and 3 marks the end. With a silent card the test itself supplies every OK, which
 * lets it choose which command is still unanswered.
 */
#include "card_fixture.h"
#include "core/card/call_answerer.h"
#include "core/card/call_dialer.h"
#include "core/card/set_volume.h"
#include "core/card/volume_query.h"
#include "core/messages.h"

#include <cstring>

namespace nb {
namespace {
using namespace std::chrono_literals;
using namespace test;

std::vector<WPARAM> wParams(const std::vector<Posted>& posted) {
    std::vector<WPARAM> out;
    for (const auto& p : posted) out.push_back(p.wParam);
    return out;
}

class DialerOverPty : public CardFixture {
protected:
    // The port goes with the fixture: no run may outlive it.
    void TearDown() override {
        // Cancel comes before the wait so that a test which failed in the middle of a call does
        // not leave the dialer running; the base class closes the port last.
        dialer.Cancel();
        EXPECT_TRUE(dialer.WaitFor(2s));
        CardFixture::TearDown();
    }
    void dial(const std::string& number = "13800138000") {
        dialer.Init(hwnd());
        dialer.SetTiming({0ms, {}, 20ms});
        ASSERT_EQ(dialer.SetNumber(number), 1);
        dialer.Start();
        // Waiting for the command here means that whatever a test sends next reaches a dialer that
        // has already written its dial line.
        ASSERT_TRUE(WaitForLine("at+cdv" + number));
    }
    // The port belongs to the base class, so it is built before the dialer and destroyed after it.
    CCallDialer dialer{port};
};

TEST_F(DialerOverPty, ConnectDtmfAndFarEndHangUp) {
    Start();
    dial();
    Control("answer");
    ASSERT_TRUE(WaitForMessage(UM_CALL_RESULT, 2));
    EXPECT_EQ(dialer.SendDtmf(DtmfCode('#')), 1);
    ASSERT_TRUE(WaitForMessage(UM_CALL_RESULT, 4));
    EXPECT_EQ(dialer.SendDtmf(DtmfCode('*')), 1);
    // WaitForMessage would be content with the first 4, which is already recorded, so this counts
    // instead: 100, 2, 4 and 4 make four.
    ASSERT_TRUE(queue.PumpUntil([&] { return Messages(UM_CALL_RESULT).size() == 4; }, 10s));
    Control("end");
    ASSERT_TRUE(WaitForMessage(UM_CALL_RESULT, 3));
    const auto results = Messages(UM_CALL_RESULT);
    EXPECT_EQ(wParams(results), (std::vector<WPARAM>{100, 2, 4, 4, 3}));
    EXPECT_EQ(results.back().text.size(), 6u);
    // The tones go out as codes: '#' as 11 and '*' as 10.
    EXPECT_EQ(card->ReceivedLines(),
              (std::vector<std::string>{"at+cdv13800138000", "AT+DTMF=11", "AT+DTMF=10"}));
    EXPECT_EQ(port.ClientCount(), 0);
}

// A call may last for hours with chatter on the line: the dialer keeps
// only what a call line could still need, so the end is seen after more
// bytes than its buffer could hold, one of them cut across two writes.
TEST_F(DialerOverPty, ALongConnectedCallKeepsItsBufferSmallAndStillSeesTheEnd) {
    Start();
    dial();
    Control("answer");
    ASSERT_TRUE(WaitForMessage(UM_CALL_RESULT, 2));
    std::string chatter;
    while (chatter.size() < 8 * 1024) chatter += "\r\nRING\r\n\r\n+VOL: 2\r\n";
    // The pattern is 19 bytes long, so chatter stops growing at 432 repeats, 8208 bytes; it is
    // then sent whole until at least twice the buffer's capacity has gone out.
    for (int sent = 0; sent < 2 * CReceiveBuffer::kCapacity; sent += static_cast<int>(chatter.size())) Raw(chatter);
    Raw("\r\nVOICE CALL : E");
    // The pause lets the first half arrive on its own, so the end line really is split across two
    // reads.
    Settle(300ms);
    // The half line takes 16 bytes and has to be kept; the bound of 64 leaves room for it but not
    // for a backlog of chatter.
    EXPECT_LT(dialer.link()->buffer.Count(), 64);
    Raw("ND : 000042\r\n");
    ASSERT_TRUE(WaitForMessage(UM_CALL_RESULT, 3));
    EXPECT_EQ(Messages(UM_CALL_RESULT).back().text, "000042");
}

TEST_F(DialerOverPty, BeginInTheSameChunkAsOkIsRecognised) {
    cardsim::CardState s;
    // With autoAnswer the card connects the call itself, so no "answer" command is needed.
    s.autoAnswer = true;
    Start(s);
    dial();
    ASSERT_TRUE(WaitForMessage(UM_CALL_RESULT, 2));
    dialer.HangUp();
    ASSERT_TRUE(WaitForMessage(UM_CALL_RESULT, 3));
    EXPECT_EQ(wParams(Messages(UM_CALL_RESULT)), (std::vector<WPARAM>{100, 2, 3}));
}

TEST_F(DialerOverPty, HangUpBeforeTheCallConnects) {
    Start();
    dial();
    dialer.HangUp();
    ASSERT_TRUE(WaitForMessage(UM_CALL_RESULT, 3));
    // There is no 2 in the list because the call ends before any BEGIN.
    EXPECT_EQ(wParams(Messages(UM_CALL_RESULT)), (std::vector<WPARAM>{100, 3}));
    EXPECT_TRUE(WaitForLine("AT+CHV"));
}

TEST_F(DialerOverPty, CallLinesBeforeTheOkAreNotLost) {
    Start(SilentCard());
    dial();
    // BEGIN comes ahead of the OK to the dial command, so the dialer must keep it while it still
    // waits for that OK.
    Raw("\r\nVOICE CALL : BEGIN\r\n\r\nOK\r\n");
    ASSERT_TRUE(WaitForMessage(UM_CALL_RESULT, 2));
    Raw("\r\nVOICE CALL : END : 000001\r\n");
    ASSERT_TRUE(WaitForMessage(UM_CALL_RESULT, 3));
    EXPECT_EQ(wParams(Messages(UM_CALL_RESULT)), (std::vector<WPARAM>{100, 2, 3}));
}

TEST_F(DialerOverPty, RejectedCallEndsWithoutConnecting) {
    Start(SilentCard());
    dial();
    Raw("\r\nOK\r\n");
    Raw("\r\nVOICE CALL : END : 000000\r\n");
    ASSERT_TRUE(WaitForMessage(UM_CALL_RESULT, 3));
    EXPECT_EQ(wParams(Messages(UM_CALL_RESULT)), (std::vector<WPARAM>{100, 3}));
}

// Two commands are unanswered when the first OK comes, the tone and then the hang-up, and answers
// belong to commands in the order written. The count staying at 2 (the 100 and the 2) shows that
// the tone's late OK neither ends the call nor posts a 4 once the hang-up has begun.
TEST_F(DialerOverPty, AKeyTonesLateOkIsNotTakenForTheHangUpsAnswer) {
    Start(SilentCard());
    dial();
    Raw("\r\nOK\r\n\r\nVOICE CALL : BEGIN\r\n");
    ASSERT_TRUE(WaitForMessage(UM_CALL_RESULT, 2));
    EXPECT_EQ(dialer.SendDtmf(DtmfCode('5')), 1);
    dialer.HangUp();
    ASSERT_TRUE(WaitForLine("AT+CHV"));
    Raw("\r\nOK\r\n");  // the tone's
    Settle(300ms);
    EXPECT_EQ(recorder.Count(UM_CALL_RESULT), 2);
    Raw("\r\nOK\r\n\r\nVOICE CALL : END : 000007\r\n");
    ASSERT_TRUE(WaitForMessage(UM_CALL_RESULT, 3));
    EXPECT_EQ(Messages(UM_CALL_RESULT).back().text, "000007");
    EXPECT_EQ(card->ReceivedLines(), (std::vector<std::string>{"at+cdv13800138000", "AT+DTMF=5", "AT+CHV"}));
}

TEST_F(DialerOverPty, TheDialsOwnOkIsNotTakenForTheHangUpsAnswer) {
    Start(SilentCard());
    dial();
    dialer.HangUp();
    ASSERT_TRUE(WaitForLine("AT+CHV"));
    Raw("\r\nOK\r\n");
    Settle(300ms);
    EXPECT_EQ(wParams(Messages(UM_CALL_RESULT)), (std::vector<WPARAM>{100}));
    // This second OK answers AT+CHV and ends the call, although no END line ever comes.
    Raw("\r\nOK\r\n");
    ASSERT_TRUE(WaitForMessage(UM_CALL_RESULT, 3));
}

TEST_F(DialerOverPty, AVolumeSetDuringTheCallIsWrittenAtOnceAndItsOkEndsNothing) {
    Start();
    dial();
    Control("answer");
    ASSERT_TRUE(WaitForMessage(UM_CALL_RESULT, 2));
    EXPECT_EQ(SetVolume(3, port, 0ms), 1);
    ASSERT_TRUE(WaitForLine("AT+VOL=3"));
    Settle(300ms);
    // The OK to the volume command must post nothing: neither a 4, as a tone's would, nor a 3.
    EXPECT_EQ(wParams(Messages(UM_CALL_RESULT)), (std::vector<WPARAM>{100, 2}));
    dialer.HangUp();
    ASSERT_TRUE(WaitForMessage(UM_CALL_RESULT, 3));
    EXPECT_EQ(card->ReceivedLines(), (std::vector<std::string>{"at+cdv13800138000", "AT+VOL=3", "AT+CHV"}));
}

// A refused number or level carries the value it refused, and nothing reaches the line.
TEST_F(DialerOverPty, RefusalsCarryTheRefusedValue) {
    Start();
    dialer.Init(hwnd());
    const Result<bool> number = dialer.UseNumber("10086;+CHV");
    ASSERT_FALSE(number);
    EXPECT_EQ(FaultOf(number.failure()), CardFault::Refused);
    EXPECT_EQ(number.failure().message, "10086;+CHV");
    const Result<bool> volume = WriteVolume(7, port, 0ms);
    ASSERT_FALSE(volume);
    EXPECT_EQ(FaultOf(volume.failure()), CardFault::Refused);
    EXPECT_EQ(volume.failure().message, "7");
    // Pumping for a moment first gives a wrongly sent command time to show up before the list is
    // checked.
    Settle(100ms);
    EXPECT_TRUE(card->ReceivedLines().empty());
}

// Four commands are answered in turn by four OKs: dial, volume, tone, hang-up. The volume's OK
// arrives together with BEGIN and must be used up there, so that the next one counts for the tone
// and gives the single 4.
TEST_F(DialerOverPty, AVolumeSetWhileTheCallIsPlacedKeepsTheTonesAnswersInStep) {
    Start(SilentCard());
    dial();
    Raw("\r\nOK\r\n");
    EXPECT_EQ(SetVolume(1, port, 0ms), 1);
    ASSERT_TRUE(WaitForLine("AT+VOL=1"));
    Raw("\r\nOK\r\n\r\nVOICE CALL : BEGIN\r\n");
    ASSERT_TRUE(WaitForMessage(UM_CALL_RESULT, 2));
    EXPECT_EQ(dialer.SendDtmf(DtmfCode('1')), 1);
    ASSERT_TRUE(WaitForLine("AT+DTMF=1"));
    Raw("\r\nOK\r\n");
    ASSERT_TRUE(WaitForMessage(UM_CALL_RESULT, 4));
    dialer.HangUp();
    ASSERT_TRUE(WaitForLine("AT+CHV"));
    Raw("\r\nOK\r\n");
    ASSERT_TRUE(WaitForMessage(UM_CALL_RESULT, 3));
    EXPECT_EQ(wParams(Messages(UM_CALL_RESULT)), (std::vector<WPARAM>{100, 2, 4, 3}));
}

TEST_F(DialerOverPty, ACallHungUpWhileItWaitsForTheLineIsNeverPlaced) {
    Start(SilentCard());
    CVolumeQuery volume(port);
    volume.Start();
    // The volume query now has the line, and stays unanswered until the Raw below, so the dialer
    // started next has to wait.
    ASSERT_TRUE(WaitForLine("AT+VOL?"));
    dialer.Init(hwnd());
    ASSERT_EQ(dialer.SetNumber("10086"), 1);
    dialer.Start();
    dialer.HangUp();
    Raw("\r\n+VOL: 2\r\n\r\nOK\r\n");
    ASSERT_TRUE(WaitForMessage(UM_CALL_RESULT, 3));
    EXPECT_EQ(wParams(Messages(UM_CALL_RESULT)), (std::vector<WPARAM>{100, 3}));
    Settle();
    // Neither the dial command nor AT+CHV was written, though the dialer still reported 100 and 3.
    EXPECT_EQ(card->ReceivedLines(), std::vector<std::string>{"AT+VOL?"});
}

TEST_F(DialerOverPty, NumbersThatWouldBreakTheCommandAreRefused) {
    Start();
    dialer.Init(hwnd());
    for (const std::string bad : {std::string(33, '1'), std::string("10086;+CHV"), std::string("10086\r"),
                                  std::string(""), std::string("1 0")})
        EXPECT_EQ(dialer.SetNumber(bad), 0) << bad;
    // 32 digits is the longest number taken; the 33 in the list above are one too many.
    EXPECT_EQ(dialer.SetNumber(std::string(32, '9')), 1);
    EXPECT_EQ(dialer.SetNumber("+8613800138000*#"), 1);
    // 12 is one above 11, the code written for '#'.
    EXPECT_EQ(dialer.SendDtmf("12"), 0);
    EXPECT_EQ(dialer.SendDtmf("1;"), 0);
    Settle(100ms);
    EXPECT_TRUE(card->ReceivedLines().empty());
}

class AnswererOverPty : public CardFixture {
protected:
    void TearDown() override {
        // The same order as for the dialer: stop the run, see it finished, then let the base close
        // the port.
        answerer.Cancel();
        EXPECT_TRUE(answerer.WaitFor(2s));
        CardFixture::TearDown();
    }
    CCallAnswerer answerer{port};
};

TEST_F(AnswererOverPty, AnswerThenHangUp) {
    Start();
    Control("ring 13800138000");
    answerer.Init(hwnd());
    answerer.Start();
    ASSERT_TRUE(WaitForMessage(UM_ANSWER_RESULT, 2));
    answerer.HangUp();
    ASSERT_TRUE(WaitForMessage(UM_ANSWER_RESULT, 3));
    EXPECT_EQ(wParams(Messages(UM_ANSWER_RESULT)), (std::vector<WPARAM>{100, 2, 3}));
    EXPECT_EQ(card->ReceivedLines(), (std::vector<std::string>{"AT$QCCAV", "AT+CHV"}));
    EXPECT_EQ(port.ClientCount(), 0);
}

TEST_F(AnswererOverPty, SilenceBeforeTheCallConnectsTimesOut) {
    Start(SilentCard());
    answerer.Init(hwnd());
    answerer.SetTiming({300ms});
    answerer.Start();
    // The timeout arrives as a message of its own, so the answer results hold only the 100.
    ASSERT_TRUE(WaitForMessage(UM_TIMED_OUT, 4));
    EXPECT_EQ(wParams(Messages(UM_ANSWER_RESULT)), (std::vector<WPARAM>{100}));
    EXPECT_EQ(answerer.done(), 1);
}

TEST_F(AnswererOverPty, NoLimitOnceConnected) {
    Start(SilentCard());
    answerer.Init(hwnd());
    answerer.SetTiming({300ms});
    answerer.Start();
    ASSERT_TRUE(WaitForLine("AT$QCCAV"));
    Raw("\r\nOK\r\n\r\nVOICE CALL : BEGIN\r\n");
    ASSERT_TRUE(WaitForMessage(UM_ANSWER_RESULT, 2));
    // 700 ms is more than twice the 300 ms limit, so a limit still running after BEGIN would have
    // expired by now.
    Settle(700ms);
    EXPECT_EQ(recorder.Count(UM_TIMED_OUT), 0);
    Raw("\r\nVOICE CALL : END : 000003\r\n");
    ASSERT_TRUE(WaitForMessage(UM_ANSWER_RESULT, 3));
    EXPECT_EQ(Messages(UM_ANSWER_RESULT).back().text, "000003");
}

} // namespace
} // namespace nb
