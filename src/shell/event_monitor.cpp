#include "shell/event_monitor.h"

#include "shell/messages.h"

#include <algorithm>
#include <cstring>

namespace nb {
namespace {

constexpr std::string_view kRing = "\r\nRING\r\n\r\n";
constexpr int kRingConsumed = 8;  // the next line's CR LF stays
constexpr std::string_view kMissedCall = "MISSED_CALL : ";
constexpr std::string_view kNewMessage = "SMSR";

// The next slot, zero-filled: the text a new UM_RING will point to.
CEventMonitor::CallerText& nextSlot(CEventMonitor::State& state) {
    auto& slot = state.callers[state.next];
    state.next = (state.next + 1) % CEventMonitor::State::kSlots;
    slot.fill('\0');
    return slot;
}

void postRing(HWND owner, const CEventMonitor::CallerText& text) {
    PostMessage(owner, UM_RING, reinterpret_cast<WPARAM>(text.data()), 0);
}

// One wake: every ring and caller line, then at most one missed call and
// one new message (a second one is found on the next wake).
void handleWake(TransactionLink& link, CEventMonitor::State& state) {
    std::uint8_t bytes[CReceiveBuffer::kCapacity];
    int n = 0;
    for (bool found = true; found;) {
        found = false;
        link.buffer.Snapshot(bytes, n);
        if (const int r = CEventMonitor::FindRingIn(bytes, n); r >= 0) {
            link.buffer.Consume(r + kRingConsumed);
            postRing(link.owner, nextSlot(state));
            found = true;
            link.buffer.Snapshot(bytes, n);
        }
        CEventMonitor::CallerText caller{};
        int length = 0;
        if (const int c = CEventMonitor::FindCallerIdIn(bytes, n, caller, length); c >= 0) {
            link.buffer.Consume(c + length);
            auto& slot = nextSlot(state);
            slot = caller;
            postRing(link.owner, slot);
            found = true;
        }
    }
    if (const int m = link.FindToken(kMissedCall); m >= 0) {
        link.buffer.Consume(m + 2 + static_cast<int>(kMissedCall.size()));
        PostMessage(link.owner, UM_MISSED_CALL, 0, 0);
    }
    if (const int s = link.FindToken(kNewMessage); s >= 0) {
        link.buffer.Consume(s + 2 + static_cast<int>(kNewMessage.size()));
        PostMessage(link.owner, UM_NEW_SMS, 0, 0);
    }
}

void listen(TransactionLink& link, CEventMonitor::State& state) {
    RaiseCurrentThreadPriority();
    link.buffer.Clear();
    link.Register();
    for (;;) {
        const WaitResult w = link.event.WaitForever();
        if (w == WaitResult::Failed) {
            link.Unregister();
            link.done = 1;
            return;
        }
        if (link.done.load()) return link.Unregister();
        handleWake(link, state);
    }
}

} // namespace

CEventMonitor::CEventMonitor(CModemPort& port) : CAtCommand(port) {}

void CEventMonitor::Start() {
    link_->done = 0;
    worker_ = Worker::Start([link = link_, state = state_] { listen(*link, *state); });
    if (!worker_.Started()) link_->done = 1;
}

int CEventMonitor::FindRingIn(const std::uint8_t* bytes, int n) {
    if (n < static_cast<int>(kRing.size())) return -1;
    const auto* end = bytes + n;
    const auto* hit = std::search(bytes, end, kRing.begin(), kRing.end(),
                                  [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
    return hit == end ? -1 : static_cast<int>(hit - bytes);
}

int CEventMonitor::FindCallerIdIn(const std::uint8_t* bytes, int n, CallerText& caller, int& length) {
    if (n < 17) return -1;
    for (int i = 0; i <= n - 5; ++i) {
        if (std::memcmp(bytes + i, "CNI:", 4) != 0) continue;
        // The line counts once its CR LF has arrived, also at the very end.
        for (int j = i + 4; j <= n - 2; ++j) {
            if (bytes[j] != '\r' || bytes[j + 1] != '\n') continue;
            caller.fill('\0');
            std::memcpy(caller.data(), bytes + i + 4, std::min(j - (i + 4), kCallerTextSize - 1));
            length = j - i;
            return i;
        }
    }
    return -1;
}

int CEventMonitor::FindRing() const {
    std::uint8_t bytes[CReceiveBuffer::kCapacity];
    int n = 0;
    link_->buffer.Snapshot(bytes, n);
    return FindRingIn(bytes, n);
}

int CEventMonitor::FindCallerId(CallerText& caller, int& length) const {
    std::uint8_t bytes[CReceiveBuffer::kCapacity];
    int n = 0;
    link_->buffer.Snapshot(bytes, n);
    return FindCallerIdIn(bytes, n, caller, length);
}

} // namespace nb
