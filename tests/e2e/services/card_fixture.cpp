/*
 * Joins a transaction under test to a simulated card and records what its window receives. The
 * waits pump the queue, which delivers posted messages to the recorder, and then search its list.
 * Nothing here clears that list, so a wait is also met by a message that came earlier in the test.
 */
#include "card_fixture.h"

#include "event_numbers.h"
#include "core/messages.h"

#include <algorithm>
#include <cstdio>

namespace nb::test {

LRESULT Recorder::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    posted.push_back({msg, wParam, lParam, {}, std::nullopt});
    return 0;
}

LRESULT Recorder::HandleEvent(UINT msg, const std::any& event) {
    const EventNumbers n = NumbersOf(event);
    Posted p{msg, n.wParam, n.lParam, TextOf(event), std::nullopt, event};
    // Only the Record step carries a record; for other events the field stays empty.
    if (const auto* read = std::any_cast<SmsReadEvent>(&event); read && read->step == SmsReadStep::Record)
        p.record = read->record;
    posted.push_back(std::move(p));
    return 0;
}

int Recorder::Count(UINT msg) const {
    return static_cast<int>(std::count_if(posted.begin(), posted.end(), [msg](const Posted& p) { return p.msg == msg; }));
}

void CardFixture::Start(cardsim::CardState state) {
    card = std::make_unique<cardsim::SimCard>(state);
    ASSERT_TRUE(card->Start());
    // The card must be running before its slave path is opened.
    ASSERT_EQ(port.Open(card->SlavePath()), 1);
}

void CardFixture::TearDown() { port.Close(); }

bool CardFixture::WaitForMessage(UINT msg, std::optional<WPARAM> wParam, std::chrono::milliseconds limit) {
    return queue.PumpUntil(
        [&] {
            return std::any_of(recorder.posted.begin(), recorder.posted.end(), [&](const Posted& p) {
                return p.msg == msg && (!wParam || p.wParam == *wParam);
            });
        },
        limit);
}

void CardFixture::Settle(std::chrono::milliseconds length) {
    // The condition is never true, so pumping goes on for the full length.
    queue.PumpUntil([] { return false; }, length);
}

void CardFixture::Raw(std::string_view bytes) {
    std::string hex;
    char two[3];
    // Unsigned matters: a negative char would be widened and printed as more than two digits, then
    // cut to "ff". As it is, "\r\n" becomes "raw 0d0a".
    for (unsigned char c : bytes) {
        std::snprintf(two, sizeof two, "%02x", c);
        hex += two;
    }
    Control("raw " + hex);
}

void CardFixture::Control(const std::string& line) {
    const std::string answer = card->Control(line);
    // Only the start of the answer is compared, so text after the OK is allowed.
    ASSERT_EQ(answer.rfind("OK", 0), 0u) << line << ": " << answer;
}

bool CardFixture::WaitForLine(const std::string& line, std::chrono::milliseconds limit) {
    return card->WaitForLine(line, limit);
}

std::vector<Posted> CardFixture::Messages(UINT msg) const {
    std::vector<Posted> out;
    std::copy_if(recorder.posted.begin(), recorder.posted.end(), std::back_inserter(out),
                 [msg](const Posted& p) { return p.msg == msg; });
    return out;
}

Chatter::Chatter(cardsim::SimCard& card, std::chrono::milliseconds interval)
    : thread_([this, &card, interval] {
          // The flag is declared before the thread, so it is already set up when this loop first
          // reads it. The card is held by reference and must outlive the Chatter.
          while (!stop_) {
              card.Control("raw 00");
              std::this_thread::sleep_for(interval);
          }
      }) {}

Chatter::~Chatter() {
    stop_ = true;
    // Destroying a thread that was not joined would end the program; the join may take about one
    // interval, as the loop sleeps before it looks at the flag again.
    thread_.join();
}

cardsim::CardState SilentCard() {
    cardsim::CardState s;
    s.silent = true;
    return s;
}

cardsim::CardState EchoingCard() {
    cardsim::CardState s;
    s.echo = true;
    return s;
}

cardsim::CardState ChunkedCard(int size, int delayMs) {
    cardsim::CardState s;
    s.chunkSize = size;
    s.chunkDelayMs = delayMs;
    return s;
}

} // namespace nb::test
