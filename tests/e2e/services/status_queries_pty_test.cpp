/*
 * Checks the short commands that ask for signal, volume and RUIM state, and those that only expect
 * an OK. A query started with StartThread is waited for through its Worker and its result read
 * afterwards; the volume query started with Start posts to the window given to Init. With a silent
 * card the test writes the answer itself, after the command has shown up. They share one port, so
 * an answer still owed to a timed-out command holds back the next one.
 */
#include "card_fixture.h"
#include "core/card/card_result.h"
#include "core/card/ruim_check.h"
#include "core/card/ruim_lock_query.h"
#include "core/card/set_volume.h"
#include "core/card/signal_query.h"
#include "core/card/simple_command.h"
#include "core/card/volume_query.h"
#include "core/messages.h"

#include <thread>

namespace nb {
namespace {
using namespace std::chrono_literals;
using namespace test;

class SignalOverPty : public CardFixture, public testing::WithParamInterface<cardsim::CardState> {};

// The card's whole answer arrives at once, in pieces, byte by byte or after an echo, and must give
// the same reading each time.
TEST_P(SignalOverPty, ReadingParsesHoweverTheReplyArrives) {
    Start(GetParam());
    CSignalQuery query(port);
    query.Init(hwnd());
    Worker w = query.StartThread();
    ASSERT_TRUE(w.WaitFor(10s));
    EXPECT_EQ(query.Result().status, 1);
    EXPECT_EQ(query.Result().text, "31");
    EXPECT_EQ(card->ReceivedLines(), std::vector<std::string>{"AT+CSQ?"});
    EXPECT_EQ(port.ClientCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cards, SignalOverPty,
                         testing::Values(cardsim::CardState{}, ChunkedCard(80, 1), ChunkedCard(1, 1), EchoingCard()));

// The test plays the card: the same answer split at awkward places.
class SplitReply : public CardFixture, public testing::WithParamInterface<std::pair<std::string, std::string>> {};

TEST_P(SplitReply, SignalAnswerIsAssembled) {
    Start(SilentCard());
    CSignalQuery query(port);
    Worker w = query.StartThread();
    ASSERT_TRUE(WaitForLine("AT+CSQ?"));
    Raw(GetParam().first);
    // Gives the reader time to take the first part alone; without the pause both writes could
    // arrive as one.
    std::this_thread::sleep_for(50ms);
    Raw(GetParam().second);
    ASSERT_TRUE(w.WaitFor(10s));
    EXPECT_EQ(query.Result().status, 1);
    // The reading is the first number only: 17 out of "17, 99".
    EXPECT_EQ(query.Result().text, "17");
}

INSTANTIATE_TEST_SUITE_P(
    Splits, SplitReply,
    testing::Values(std::pair<std::string, std::string>{"\r\n+CSQ: 17, 99\r", "\n\r\nOK\r\n"},
                    std::pair<std::string, std::string>{"\r\n+CSQ: 17, 99\r\n\r\nO", "K\r\n"},
                    std::pair<std::string, std::string>{"\r", "\n+CSQ: 17, 99\r\n\r\nOK\r\n"},
                    // Unsolicited lines before and inside the reply.
                    std::pair<std::string, std::string>{"\r\nRING\r\n\r\nCNI: 1\r\n\r\n+CSQ: 17, 99\r\n",
                                                        "\r\nSMSR\r\n\r\nOK\r\n\r\nMISSED_CALL : 1\r\n"}));

TEST_F(CardFixture, ChunkGapJustUnderTheLimitSucceedsJustOverTimesOut) {
    Start(SilentCard());
    CSignalQuery query(port);
    query.SetTiming({400ms});
    // With a limit of 400 ms, a gap of 100 ms still gives status 1, while 1200 ms gives the
    // time-out status -2.
    for (auto [gap, status] : {std::pair{100ms, 1}, std::pair{1200ms, -2}}) {
        // Otherwise the AT+CSQ? of the first round would satisfy the wait in the second before its
        // command was sent.
        card->ClearReceivedLines();
        Worker w = query.StartThread();
        ASSERT_TRUE(WaitForLine("AT+CSQ?"));
        Raw("\r\n+CSQ: 9, 99\r\n");
        std::this_thread::sleep_for(gap);
        // In the second round the query has already timed out; this OK then ends the answer still
        // owed on the line.
        Raw("\r\nOK\r\n");
        ASSERT_TRUE(w.WaitFor(10s));
        EXPECT_EQ(query.Result().status, status) << gap.count();
        EXPECT_EQ(port.ClientCount(), 0);
    }
}

// A query's answer is its text or the card's fault; none while it runs.
TEST_F(CardFixture, AQueryAnswersWithItsTextOrTheCardsFault) {
    Start(SilentCard());
    CSignalQuery query(port);
    query.SetTiming({300ms});
    Worker w = query.StartThread();
    ASSERT_TRUE(w.WaitFor(10s));
    // The outer optional is empty while a run is going on; once it has ended, the Result inside
    // holds either the text or the failure.
    const std::optional<Result<std::string>> silent = query.Answer();
    ASSERT_TRUE(silent && !*silent);
    EXPECT_EQ(FaultOf(silent->failure()), CardFault::NoAnswer);
    EXPECT_EQ(query.Result().status, -2);
    card->ClearReceivedLines();
    w = query.StartThread();
    // Starting again drops the fault of the first run at once. The command itself may go out
    // later, since the first one's answer is still owed.
    EXPECT_FALSE(query.Answer());
    ASSERT_TRUE(WaitForLine("AT+CSQ?"));
    Raw("\r\n+CSQ: 12, 99\r\n\r\nOK\r\n");
    ASSERT_TRUE(w.WaitFor(10s));
    const std::optional<Result<std::string>> answered = query.Answer();
    ASSERT_TRUE(answered && *answered);
    EXPECT_EQ(answered->value(), "12");
}

TEST_F(CardFixture, LateReplyToATimedOutQueryDoesNotAnswerTheNextOne) {
    Start(SilentCard());
    CSignalQuery signal(port);
    signal.SetTiming({200ms});
    Worker s = signal.StartThread();
    ASSERT_TRUE(s.WaitFor(10s));
    ASSERT_EQ(signal.Result().status, -2);

    CVolumeQuery volume(port);
    volume.Init(hwnd());
    volume.Start();
    CRuimLockQuery ruim(port);
    Worker r = ruim.StartThread();
    Settle(300ms);
    // Volume and lock query are both started, yet neither is written while the answer to AT+CSQ?
    // is outstanding.
    EXPECT_EQ(card->ReceivedLines(), std::vector<std::string>{"AT+CSQ?"});
    Raw("\r\n+CSQ: 31, 99\r\n\r\nOK\r\n");
    ASSERT_TRUE(WaitForLine("AT+VOL?"));
    Settle(300ms);
    // The late signal answer released the line but was not taken as the volume, so nothing has
    // been posted yet.
    EXPECT_EQ(recorder.posted.size(), 0u);
    Raw("\r\n+VOL: 3\r\n\r\nOK\r\n");
    ASSERT_TRUE(WaitForMessage(UM_VOLUME));
    EXPECT_EQ(Messages(UM_VOLUME).front().lParam, 3);
    ASSERT_TRUE(WaitForLine("AT+RLOCK?"));
    // The lock query waited through the volume exchange and must not have ended on that exchange's
    // OK.
    EXPECT_TRUE(r.Running());
    Raw("\r\n+RLOCK: READY, PIN had verified\r\n\r\nOK\r\n");
    ASSERT_TRUE(r.WaitFor(10s));
    EXPECT_EQ(ClassifyRuimState(ruim.Result()).result, kRuimUsable);
}

TEST_F(CardFixture, VolumeAnswerOrTimeOut) {
    Start();
    CVolumeQuery query(port);
    query.Init(hwnd());
    query.Start();
    ASSERT_TRUE(WaitForMessage(UM_VOLUME));
    // The volume travels in lParam, and the query object gives the same value.
    EXPECT_EQ(recorder.posted, (std::vector<Posted>{{UM_VOLUME, 0, 2, {}, {}}}));
    EXPECT_EQ(query.volume(), 2);

    EXPECT_EQ(SetVolume(4, port, 0ms), 1);
    ASSERT_TRUE(WaitForLine("AT+VOL=4"));
    // 5 is turned down with 0, where 4 was accepted with 1.
    EXPECT_EQ(SetVolume(5, port, 0ms), 0);

    Control("silent on");
    query.SetTiming({300ms});
    query.Start();
    ASSERT_TRUE(WaitForMessage(UM_TIMED_OUT));
    EXPECT_EQ(Messages(UM_TIMED_OUT), (std::vector<Posted>{{UM_TIMED_OUT, 0, 0, {}, {}}}));
    EXPECT_EQ(query.done(), 1);
}

TEST_F(CardFixture, RuimCheckClassifiesTheCardsState) {
    Start();
    // PIN and LOCK both count as locked; NOLOCK is usable and NORUIM unavailable.
    const std::pair<const char*, int> table[] = {
        {"NOLOCK", kRuimUsable}, {"PIN", kRuimLocked}, {"NORUIM", kRuimUnavailable}, {"LOCK", kRuimLocked}};
    for (auto [state, result] : table) {
        Control(std::string("ruim ") + state);
        EXPECT_EQ(CheckRuim(port).result, result) << state;
    }
    Control("silent on");
    // A card that does not answer is reported like one without a usable RUIM, not as a separate
    // result.
    const RuimCheck silent = CheckRuim(port, 10s);
    EXPECT_EQ(silent.result, kRuimUnavailable);
    EXPECT_EQ(silent.statusText, "RUIM卡不可用！");
}

TEST_F(CardFixture, RuimCheckGivesUpOnACardThatNeverStopsTalking) {
    Start(SilentCard());
    // A line every 50 ms would keep restarting a limit counted from the last byte, so the 800 ms
    // must cover the whole check.
    Chatter chatter(*card, 50ms);
    const auto begin = std::chrono::steady_clock::now();
    const RuimCheck r = CheckRuim(port, 800ms);
    EXPECT_EQ(r.result, kRuimUnavailable);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 5s);
}

TEST_F(CardFixture, SimpleCommandSeesItsOk) {
    Start(EchoingCard());
    CSimpleCommand command(port);
    command.SetTiming({300ms, {}, 10ms});
    for (const char* text : {"AT+CTA=0", "AT+SCT=0"}) {
        command.SetCommand(text);
        Worker w = command.StartThread();
        ASSERT_TRUE(w.WaitFor(10s));
        EXPECT_EQ(command.ok(), 1) << text;
    }
    EXPECT_EQ(card->ReceivedLines(), (std::vector<std::string>{"AT+CTA=0", "AT+SCT=0"}));
    Control("silent on");
    // Runs AT+SCT=0 again, the text set last. ok() falls from 1 to 0, so it speaks for the latest
    // run only.
    Worker w = command.StartThread();
    ASSERT_TRUE(w.WaitFor(10s));
    EXPECT_EQ(command.ok(), 0);
}

TEST_F(CardFixture, CancelEndsAQueryAtOnceWithoutAResult) {
    Start(SilentCard());
    CVolumeQuery query(port);
    query.Init(hwnd());
    query.Start();
    ASSERT_TRUE(WaitForLine("AT+VOL?"));
    query.Cancel();
    EXPECT_TRUE(query.WaitFor(2s));
    // Leaves time for a message posted late to arrive; a cancelled query must post neither a
    // volume nor a time-out.
    Settle();
    EXPECT_TRUE(recorder.posted.empty());
    EXPECT_EQ(port.ClientCount(), 0);
}

} // namespace
} // namespace nb
