/*
 * Runs PIN entry and the attempts query against a simulated card whose RUIM state starts as PIN.
 * The calls return only when their exchange is over, so return values and received lines can be
 * compared straight away. The int forms give 1 for accepted, -3 for refused and -1 for no answer,
 * while the Result forms carry the card's fault instead.
 */
#include "card_fixture.h"
#include "core/card/card_result.h"
#include "core/card/pin_command.h"

namespace nb {
namespace {
using namespace std::chrono_literals;
using namespace test;

class PinOverPty : public CardFixture {
protected:
    void SetUp() override {
        cardsim::CardState s;
        s.ruim = "PIN";
        Start(s);
        pin.SetTiming({3s, 150ms});
    }
    CPinCommand pin{port};
};

TEST_F(PinOverPty, WrongPinCostsAnAttemptRightPinIsAccepted) {
    EXPECT_EQ(pin.QueryPinAttempts(), 3);
    pin.SetPin("9999");
    EXPECT_EQ(pin.VerifyPin(), -3);
    // The refused PIN took one attempt: 3 before, 2 now.
    EXPECT_EQ(pin.QueryPinAttempts(), 2);
    pin.SetPin("1234");
    EXPECT_EQ(pin.VerifyPin(), 1);
    EXPECT_EQ(card->ReceivedLines(),
              (std::vector<std::string>{"AT+RLOCK=0", "AT+RLOCK=1,9999", "AT+RLOCK=0", "AT+RLOCK=1,1234"}));
    EXPECT_EQ(port.ClientCount(), 0);
}

TEST_F(PinOverPty, NoAttemptsLeftReadsZero) {
    Control("attempts 0");
    EXPECT_EQ(pin.QueryPinAttempts(), 0);
}

TEST_F(PinOverPty, APinThatWouldChangeTheCommandIsNeverSent) {
    // A semicolon, a carriage return, two digits, nine digits and a letter. The return value is
    // the same -3 as for a card's refusal, so only the received lines below prove that none of
    // them was sent.
    for (const char* bad : {"12;4", "1\r34", "12", "123456789", "12a4"}) {
        pin.SetPin(bad);
        EXPECT_EQ(pin.VerifyPin(), -3) << bad;
    }
    pin.SetPin("1234");
    EXPECT_EQ(pin.VerifyPin(), 1);
    EXPECT_EQ(card->ReceivedLines(), std::vector<std::string>{"AT+RLOCK=1,1234"});
}

TEST_F(PinOverPty, SilentCardGivesNoAnswer) {
    Control("silent on");
    // Two unanswered calls follow, so the 3s limit from SetUp is cut to 300 ms.
    pin.SetTiming({300ms, 10ms});
    pin.SetPin("1234");
    EXPECT_EQ(pin.VerifyPin(), -1);
    EXPECT_EQ(pin.QueryPinAttempts(), -1);
    EXPECT_EQ(port.ClientCount(), 0);
}

// The forms with a Result name the card's fault; a refusal keeps no text,
// so no PIN the card might echo.
TEST_F(PinOverPty, TheResultFormsNameTheCardsFault) {
    pin.SetPin("9999");
    const Result<bool> refused = pin.Verify();
    ASSERT_FALSE(refused);
    EXPECT_EQ(FaultOf(refused.failure()), CardFault::Unexpected);
    EXPECT_EQ(refused.failure().message, "");
    const Result<int> left = pin.PinAttempts();
    ASSERT_TRUE(left);
    EXPECT_EQ(left.value(), 2);
    Control("silent on");
    pin.SetTiming({300ms, 10ms});
    const Result<int> silent = pin.PinAttempts();
    ASSERT_FALSE(silent);
    EXPECT_EQ(FaultOf(silent.failure()), CardFault::NoAnswer);
}

} // namespace
} // namespace nb
