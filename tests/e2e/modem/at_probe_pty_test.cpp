/*
 * Runs the AT probe through a port opened on a pseudo-terminal, with a simulated card at the other
 * end. A test picks the card's state, start() launches the card and opens the port on it, and the
 * probe's worker is then waited for. After that result() tells whether the card answered, done()
 * that the run is over, and ClientCount() that the port has no client left.
 */
#include "cardsim/sim_card.h"
#include "core/card/at_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>

namespace nb {
namespace {
using namespace std::chrono_literals;
using cardsim::CardState;
using cardsim::SimCard;

class ProbeOverPty : public ::testing::Test {
protected:
    // The card must be started first, since the port opens the path the card gives.
    void start(CardState state) {
        card = std::make_unique<SimCard>(state);
        ASSERT_TRUE(card->Start());
        ASSERT_EQ(port.Open(card->SlavePath()), 1);
    }
    void TearDown() override { port.Close(); }

    CModemPort port;
    std::unique_ptr<SimCard> card;
};

CardState echoing() {
    CardState s;
    s.echo = true;
    return s;
}
CardState trickling() {
    CardState s;
    s.chunkSize = 1;
    s.chunkDelayMs = 5;
    return s;
}
CardState silent() {
    CardState s;
    s.silent = true;
    return s;
}

class AnsweringCard : public ProbeOverPty, public ::testing::WithParamInterface<CardState> {};

TEST_P(AnsweringCard, TheProbeReportsOneEveryRun) {
    start(GetParam());
    CAtProbe probe(port);
    for (int run = 0; run < 2; ++run) {
        Worker worker = probe.StartProbe();
        ASSERT_TRUE(worker.WaitFor(10s)) << "run " << run;
        EXPECT_EQ(probe.result(), 1) << "run " << run;
        EXPECT_EQ(probe.done(), 1);
        EXPECT_EQ(port.ClientCount(), 0);
    }
    // Two runs, two "AT" lines: a run sends its command once and doesn't repeat it, even when the
    // answer trickles in.
    const auto lines = card->ReceivedLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "AT"), 2);
}

INSTANTIATE_TEST_SUITE_P(Cards, AnsweringCard, ::testing::Values(CardState{}, echoing(), trickling()));

TEST_F(ProbeOverPty, ASilentCardGivesZeroAfterTheTimeout) {
    start(silent());
    CAtProbe probe(port);
    const auto begin = std::chrono::steady_clock::now();
    Worker worker = probe.StartProbe();
    EXPECT_EQ(probe.done(), 0);
    ASSERT_TRUE(worker.WaitFor(10s));
    // The clock starts before the probe does, and 50 ms of slack covers a wait that ends slightly
    // early.
    EXPECT_GE(std::chrono::steady_clock::now() - begin, CAtProbe::kTimeout - 50ms);
    EXPECT_EQ(probe.result(), 0);
    EXPECT_EQ(probe.done(), 1);
    EXPECT_EQ(port.ClientCount(), 0);
}

TEST_F(ProbeOverPty, ACancelledProbeEndsAtOnceUnregistered) {
    start(silent());
    CAtProbe probe(port);
    const auto begin = std::chrono::steady_clock::now();
    Worker worker = probe.StartProbe();
    // Cancelling only once the card has the command makes sure the probe is already waiting for
    // its answer.
    ASSERT_TRUE(card->WaitForLine("AT", 5s));
    probe.Cancel();
    ASSERT_TRUE(worker.WaitFor(1s));
    EXPECT_LT(std::chrono::steady_clock::now() - begin, CAtProbe::kTimeout) << "ended by the cancel, not the timeout";
    EXPECT_EQ(probe.result(), 0);
    EXPECT_EQ(probe.done(), 1);
    EXPECT_EQ(port.ClientCount(), 0);
}

TEST_F(ProbeOverPty, AProbeDestroyedMidRunLetsItsWorkerEndOnItsOwn) {
    start(silent());
    // A weak pointer watches the link without keeping it alive.
    std::weak_ptr<TransactionLink> link;
    {
        CAtProbe probe(port);
        link = probe.link();
        Worker worker = probe.StartProbe();
        ASSERT_TRUE(card->WaitForLine("AT", 5s));
        worker.Detach();
    }
    // The late worker ends at once (not by its timeout) and lets go of the link.
    for (int i = 0; i < 100 && !link.expired(); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(link.expired());
    EXPECT_EQ(port.ClientCount(), 0);
}

TEST_F(ProbeOverPty, AClosedPortMeansNoAnswer) {
    // This card state answers in the test above, so the 0 comes from the closed port alone.
    start(CardState{});
    port.Close();
    CAtProbe probe(port);
    Worker worker = probe.StartProbe();
    ASSERT_TRUE(worker.WaitFor(10s));
    EXPECT_EQ(probe.result(), 0);
}

} // namespace
} // namespace nb
