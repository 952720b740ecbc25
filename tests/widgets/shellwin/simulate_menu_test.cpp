// The simulate items: what each makes the simulated card do, and a call
// that rings on until it is answered or missed.
#include "gui/shell/simulate_menu.h"

#include <QTest>
#include <gtest/gtest.h>

namespace nb {
namespace {

// The links read these members anew on each call, so a test steers the simulated card by assigning
// cardIn, ringing or contact between steps. They capture the fixture itself, so a simulation made
// from them must not outlive it; each test keeps its own as a local.
class SimulateMenuTest : public ::testing::Test {
protected:
    CCardSimulation::Links Links() {
        return {[this](const std::string& c) {
                    sent.push_back(c);
                    // Every command is accepted, so these tests cover only what is sent and in
                    // what order.
                    return std::string("OK");
                },
                [this] { return cardIn; }, [this] { return ringing; }, [this] { return contact; }};
    }
    std::vector<std::string> sent;
    bool cardIn = true;
    bool ringing = false;
    std::string contact;
};

std::vector<unsigned> Commands(const std::vector<TrayMenuItem>& items) {
    std::vector<unsigned> commands;
    for (const TrayMenuItem& item : items) commands.push_back(item.command);
    return commands;
}

TEST_F(SimulateMenuTest, ItemsFollowTheCard) {
    CCardSimulation sim(Links());
    const auto in = sim.MenuItems();
    ASSERT_GE(in.size(), 3u);
    EXPECT_EQ(in[0].command, kCmdSeparator);
    EXPECT_EQ(in[1].command, kSimHeading);
    EXPECT_TRUE(in[1].heading);
    EXPECT_EQ(in[1].text, QStringLiteral("模拟"));
    // Starts at 2 to pass over the separator and the heading, which is not a simulate command
    // itself.
    for (std::size_t i = 2; i < in.size(); ++i) EXPECT_TRUE(IsSimulateCommand(in[i].command)) << i;
    EXPECT_EQ(Commands(in).back(), kSimPullCard);
    cardIn = false;
    // The same simulation object now lists only the insert item, so the card's state has to be
    // read at each call, not kept from construction.
    EXPECT_EQ(Commands(sim.MenuItems()), (std::vector<unsigned>{kCmdSeparator, kSimHeading, kSimInsertCard}));
    EXPECT_FALSE(IsSimulateCommand(kSimHeading)) << "the heading chooses nothing";
    EXPECT_FALSE(IsSimulateCommand(kCmdExit));
}

TEST_F(SimulateMenuTest, EachItemSendsItsCardEvent) {
    CCardSimulation sim(Links());
    contact = "13600000001";
    // Each entry is the start of one expected command, so the length of the list is also the
    // number of commands: kSimSeveralMessages must send three, in this order.
    const struct { unsigned command; std::vector<std::string> starts; } cases[] = {
        {kSimRingContact, {"ring 13600000001"}},
        {kSimRingStranger, {"ring 13912345678"}},
        {kSimRingWithheld, {"ring"}},
        {kSimMessage, {"sms 10086 "}},
        {kSimChineseMessage, {"sms 13912345678 "}},
        {kSimSeveralMessages, {"sms 10086 ", "sms 13912345678 ", "sms 13912345678 "}},
        {kSimFarEndAnswers, {"answer"}},
        {kSimFarEndHangsUp, {"end"}},
        {kSimPullCard, {"unplug"}},
        {kSimInsertCard, {"plug"}},
    };
    for (const auto& c : cases) {
        sent.clear();
        sim.Run(c.command);
        // The contact's number is asked of the store on its worker.
        ASSERT_TRUE(QTest::qWaitFor([&] { return sent.size() >= c.starts.size(); }, 30000)) << c.command;
        // The wait ends at "at least" the expected number; this catches a surplus command.
        ASSERT_EQ(sent.size(), c.starts.size()) << c.command;
        for (std::size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].rfind(c.starts[i], 0), 0u) << sent[i];
            // "ring" is also the start of "ring 13912345678", so the prefix check alone would let
            // a withheld call show a number.
            if (c.starts[i] == "ring") EXPECT_EQ(sent[i], "ring");
        }
    }
    // The emoji message is sent as it stands.
    sent.clear();
    // Read straight after Run with no wait: a message has to be sent before Run returns, unlike
    // the contact's call.
    sim.Run(kSimChineseMessage);
    EXPECT_NE(sent.at(0).find("😀"), std::string::npos);
    // Without a phone book a caller is still found.
    contact.clear();
    // Cleared so that the wait below can't be met by the message sent before.
    sent.clear();
    sim.Run(kSimRingContact);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sent.empty(); }, 30000));
    EXPECT_EQ(sent.at(0).rfind("ring 1", 0), 0u);
}

TEST_F(SimulateMenuTest, ACallRingsOnUntilMissedOrStopsOnceAnswered) {
    CCardSimulation sim(Links(), 10);
    ringing = true;
    sim.Run(kSimRingStranger);
    // ringing stays true, as if nobody picks up, so the call has to run through all its rings and
    // end in "missed".
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sent.empty() && sent.back() == "missed"; }, 5000));
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "ring 13912345678"), CCardSimulation::kRingsBeforeMissed);
    QTest::qWait(50);
    EXPECT_EQ(sent.back(), "missed") << "nothing after the call is missed";

    sent.clear();
    sim.Run(kSimRingStranger);
    // ringing is still true from the first half; the pause lets the call get under way before it
    // is answered. The longer wait after it gives further rings, or a wrong "missed", time to turn
    // up.
    QTest::qWait(25);
    ringing = false;  // answered
    QTest::qWait(100);
    EXPECT_LT(sent.size(), static_cast<std::size_t>(CCardSimulation::kRingsBeforeMissed));
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "missed"), 0);
}

} // namespace
} // namespace nb
