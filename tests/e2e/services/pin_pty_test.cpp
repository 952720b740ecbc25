#include "card_fixture.h"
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
    pin.SetTiming({300ms, 10ms});
    pin.SetPin("1234");
    EXPECT_EQ(pin.VerifyPin(), -1);
    EXPECT_EQ(pin.QueryPinAttempts(), -1);
    EXPECT_EQ(port.ClientCount(), 0);
}

} // namespace
} // namespace nb
