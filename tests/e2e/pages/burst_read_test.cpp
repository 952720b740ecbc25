// A message handed over in the same write as the ring and caller-id lines
// that follow it: the read page's transaction and the event monitor share
// the burst, and each must see all of it however the port's reader cuts it.
#include "card_pages_fixture.h"

#include "core/card/modem_port.h"
#include "gui/pages/sms_read_page.h"
#include "core/card/event_monitor.h"
#include "core/messages.h"

#include <chrono>
#include <map>
#include <thread>

namespace nb::test {
namespace {

using namespace std::chrono_literals;

class RingCount final : public MessageTarget {
public:
    LRESULT HandleMessage(UINT, WPARAM, LPARAM) override { return 0; }
    LRESULT HandleEvent(UINT msg, const std::any&) override {
        if (msg == UM_RING) ++rings;
        return 0;
    }
    HWND handle() const { return registration_.handle(); }
    int rings = 0;

private:
    QtWindowRegistration registration_{*this};
};

std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 0xF];
    }
    return out;
}

// Ring and caller-id pairs filling `size` bytes exactly (28 with an 11-digit
// number, 30 with a 13-character one); two UM_RING each.
struct Trailer {
    std::string bytes;
    int pairs = 0;
};
Trailer ringPairs(int size) {
    Trailer t;
    const std::string eleven = "\r\nRING\r\n\r\nCNI: 13800138000\r\n";
    const std::string thirteen = "\r\nRING\r\n\r\nCNI: +861380013800\r\n";
    const std::string& pair = size % 30 == 0 ? thirteen : eleven;
    for (; static_cast<int>(t.bytes.size()) < size; ++t.pairs) t.bytes += pair;
    return t;
}

TEST_F(CardPagesTest, RecordsFollowedByRingsInTheSameWriteAreAllStoredAndEveryRingSeen) {
    RingCount owner;
    CEventMonitor monitor(TheModemPort());
    monitor.Init(owner.handle());
    monitor.Start();
    for (int k = 0; k < 200 && TheModemPort().ClientCount() == 0; ++k) std::this_thread::sleep_for(5ms);
    ASSERT_EQ(TheModemPort().ClientCount(), 1);

    CSmsReadPage page(main.handle(), TheModemPort());
    constexpr int kRounds = 50;
    int expectedRings = 0;
    std::map<std::string, int> expectedTexts;
    const auto started = std::chrono::steady_clock::now();
    for (int size : {56, 90, 300}) {
        const Trailer trailer = ringPairs(size);
        ASSERT_EQ(static_cast<int>(trailer.bytes.size()), size);
        for (int i = 0; i < kRounds; ++i) {
            const std::string text = "burst " + std::to_string(size) + " #" + std::to_string(i);
            Control("store 13912345678 " + text);
            Control("burst at+smsr " + hex(trailer.bytes));
            ++expectedTexts[text];
            expectedRings += 2 * trailer.pairs;
            page.Prepare();
            SendMessage(page.Handle(), UM_SMS_READ_SHOW);
            ASSERT_TRUE(Until([&] { return !page.busy(); })) << text << ": " << page.status().toStdString();
            ASSERT_EQ(page.text().toStdString(), text);
            ASSERT_TRUE(Until([&] { return owner.rings == expectedRings; }, 5000))
                << text << ": rings " << owner.rings << "/" << expectedRings;
        }
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    RecordProperty("reads_ms", static_cast<int>(took.count()));
    Until([] { return false; }, 300);  // a ring or row posted twice would show now
    EXPECT_EQ(owner.rings, expectedRings);
    std::map<std::string, int> stored;
    for (const ContactRecord& row : Rows(SmsGetTable)) ++stored[row.Notes];
    EXPECT_EQ(stored, expectedTexts);
    EXPECT_EQ(card.StoredCount(), 0);
    EXPECT_TRUE(boxes.empty());
    monitor.Cancel();
    EXPECT_TRUE(monitor.WaitFor(2s));
}

} // namespace
} // namespace nb::test
