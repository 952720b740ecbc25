// Ten thousand card exchanges with line noise between them and the card's
// calls and messages announced now and then, the event monitor listening
// throughout: every exchange ends with the card's value, and every event
// reaches the owner exactly once.
#include "../services/card_fixture.h"

#include "core/card/signal_query.h"
#include "core/card/simple_command.h"
#include "core/card/sms_count_query.h"
#include "core/card/volume_query.h"
#include "core/card/event_monitor.h"
#include "core/messages.h"

#include <random>
#include <thread>

namespace nb {
namespace {
using namespace std::chrono_literals;
using namespace test;

constexpr int kExchanges = 10000;
constexpr int kEventEvery = 25;
constexpr auto kExchangeLimit = 5s;

// Bytes that can never make up a reply or event token (no letters, '+' or
// ':'), line ends and the record's BEL included.
std::string noise(std::mt19937& random) {
    static const std::string alphabet = [] {
        std::string a;
        for (int c = 0; c < 256; ++c)
            if (!std::isalpha(c) && c != '+' && c != ':') a += static_cast<char>(c);
        return a;
    }();
    std::uniform_int_distribution<std::size_t> length(1, 12), pick(0, alphabet.size() - 1);
    std::string out(length(random), '\0');
    for (char& c : out) c = alphabet[pick(random)];
    return out;
}

class NoisyLine : public CardFixture {
protected:
    void SetUp() override {
        Start({});
        monitor.Init(hwnd());
        monitor.Start();
        for (int k = 0; k < 200 && port.ClientCount() == 0; ++k) std::this_thread::sleep_for(5ms);
        ASSERT_EQ(port.ClientCount(), 1);
    }
    void TearDown() override {
        monitor.Cancel();
        EXPECT_TRUE(monitor.WaitFor(2s));
        CardFixture::TearDown();
    }

    // One exchange of the given kind; false (with a failure) when its result is wrong.
    void Exchange(int i) {
        switch (i % 4) {
        case 0: {
            const int reading = i % 32;
            Control("signal " + std::to_string(reading));
            CSignalQuery q(port);
            q.SetTiming({300ms, kExchangeLimit, 0ms});
            Worker w = q.StartThread();
            ASSERT_TRUE(w.WaitFor(kExchangeLimit + 1s)) << i;
            ASSERT_EQ(q.Result().status, 1) << i;
            ASSERT_EQ(q.Result().text, std::to_string(reading)) << i;
            break;
        }
        case 1: {
            CSmsCountQuery q(port);
            q.SetTiming({300ms, kExchangeLimit, 0ms});
            Worker w = q.StartThread();
            ASSERT_TRUE(w.WaitFor(kExchangeLimit + 1s)) << i;
            ASSERT_EQ(q.count(), card->StoredCount()) << i;
            break;
        }
        case 2: {
            CSimpleCommand c(port);
            c.SetTiming({300ms, kExchangeLimit, 0ms});
            c.SetCommand("AT+CTA=0");
            Worker w = c.StartThread();
            ASSERT_TRUE(w.WaitFor(kExchangeLimit + 1s)) << i;
            ASSERT_EQ(c.ok(), 1) << i;
            break;
        }
        default: {
            const int level = i % 5;
            Control("volume " + std::to_string(level));
            CVolumeQuery q(port);
            q.SetTiming({300ms, kExchangeLimit, 0ms});
            q.Init(hwnd());
            q.Start();
            ASSERT_TRUE(q.WaitFor(kExchangeLimit + 1s)) << i;
            ASSERT_EQ(q.volume(), level) << i;
            ++volumes;
            volumeSum += level;
            break;
        }
        }
    }

    // The card announces a call, a missed call or a message, in turn.
    void Event(int n) {
        switch (n % 3) {
        case 0: Control("ring 1380013" + std::to_string(1000 + n % 9000)); rings += 2; break;  // RING, then CNI
        case 1: Control("missed"); ++missed; break;
        default: Control("sms 10086 " + std::to_string(n)); ++messages; break;
        }
    }

    CEventMonitor monitor{port};
    int rings = 0, missed = 0, messages = 0, volumes = 0, volumeSum = 0;
};

TEST_F(NoisyLine, EveryExchangeEndsRightAndEveryEventArrivesOnce) {
    const auto all = [&] {
        return recorder.Count(UM_RING) >= rings && recorder.Count(UM_MISSED_CALL) >= missed &&
               recorder.Count(UM_NEW_SMS) >= messages && recorder.Count(UM_VOLUME) >= volumes;
    };
    std::mt19937 random(20031029);
    for (int i = 0; i < kExchanges; ++i) {
        Raw(noise(random));
        const bool announced = i % kEventEvery == 0;
        if (announced) Event(i / kEventEvery);
        Exchange(i);
        if (HasFatalFailure()) return;
        // An event shares the monitor's buffer with noise and one reply at
        // most; the buffer's trimming would drop it under a longer flood.
        if (announced) ASSERT_TRUE(queue.PumpUntil(all, 5s)) << "event " << i / kEventEvery << " lost: rings " << recorder.Count(UM_RING) << "/" << rings
                                                       << " missed " << recorder.Count(UM_MISSED_CALL) << "/" << missed
                                                       << " messages " << recorder.Count(UM_NEW_SMS) << "/" << messages;
    }
    EXPECT_TRUE(queue.PumpUntil(all, 10s));
    Settle(500ms);  // anything posted twice would show now
    EXPECT_EQ(recorder.Count(UM_RING), rings);
    EXPECT_EQ(recorder.Count(UM_MISSED_CALL), missed);
    EXPECT_EQ(recorder.Count(UM_NEW_SMS), messages);
    EXPECT_EQ(recorder.Count(UM_VOLUME), volumes);
    int sum = 0;
    for (const auto& p : Messages(UM_VOLUME)) sum += static_cast<int>(p.lParam);
    EXPECT_EQ(sum, volumeSum);
    EXPECT_EQ(recorder.Count(UM_TIMED_OUT), 0);
    EXPECT_EQ(port.ClientCount(), 1);  // the monitor alone
}

} // namespace
} // namespace nb
