#pragma once
// A transaction's world in a test: the simulated card on a real pty, the
// port opened on it, and a window that records every message posted to it.
#include "cardsim/sim_card.h"
#include "core/card/modem_port.h"
#include "core/platform/manual_queue.h"
#include "core/platform/window_message.h"
#include "core/card/sms_record.h"

#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <optional>
#include <string>
#include <vector>

namespace nb::test {

struct Posted {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    std::string text;                // UM_RING: the caller text; UM_CALL_RESULT: the end area
    std::optional<SmsRecord> record; // UM_SMS_READ 3: the record
    std::any event{};                // the whole value, for what the rest leaves out
    bool operator==(const Posted& o) const {
        return msg == o.msg && wParam == o.wParam && lParam == o.lParam;
    }
};

class Recorder : public MessageTarget {
public:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT HandleEvent(UINT msg, const std::any& event) override;
    std::vector<Posted> posted;
    int Count(UINT msg) const;
};

class CardFixture : public testing::Test {
protected:
    void TearDown() override;
    // Starts the card in `state` and opens the port on it.
    void Start(cardsim::CardState state = {});
    // Pumps posted messages until `msg` (with `wParam`, if given) has come.
    bool WaitForMessage(UINT msg, std::optional<WPARAM> wParam = std::nullopt,
                        std::chrono::milliseconds limit = std::chrono::seconds(15));
    // Pumps for a while to collect whatever else comes.
    void Settle(std::chrono::milliseconds length = std::chrono::milliseconds(150));
    // Makes the card send these bytes unprompted.
    void Raw(std::string_view bytes);
    // The card's control command, expected to succeed.
    void Control(const std::string& line);
    bool WaitForLine(const std::string& line, std::chrono::milliseconds limit = std::chrono::seconds(10));
    std::vector<Posted> Messages(UINT msg) const;

    std::unique_ptr<cardsim::SimCard> card;
    CModemPort port;
    ManualQueue queue;
    Recorder recorder;
    WindowRegistration window{recorder, queue};
    HWND hwnd() const { return window.handle(); }
};

// While it lives, the card sends one noise byte every `interval`.
class Chatter {
public:
    Chatter(cardsim::SimCard& card, std::chrono::milliseconds interval);
    ~Chatter();

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A card that answers nothing: the test plays the card's part with Raw.
cardsim::CardState SilentCard();
cardsim::CardState EchoingCard();
// Every reply in `size`-byte writes, `delayMs` apart.
cardsim::CardState ChunkedCard(int size, int delayMs);

} // namespace nb::test
