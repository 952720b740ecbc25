#include "shell/event_monitor.h"

#include "services/unsolicited_lines.h"
#include "shell/messages.h"

namespace nb {
namespace {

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
        if (const int r = FindRingLine(bytes, n); r >= 0) {
            link.buffer.Consume(r + kRingConsumed);
            postRing(link.owner, nextSlot(state));
            found = true;
            link.buffer.Snapshot(bytes, n);
        }
        CEventMonitor::CallerText caller{};
        int length = 0;
        if (const int c = FindCallerIdLine(bytes, n, caller, length); c >= 0) {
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

int CEventMonitor::FindRing() const {
    std::uint8_t bytes[CReceiveBuffer::kCapacity];
    int n = 0;
    link_->buffer.Snapshot(bytes, n);
    return FindRingLine(bytes, n);
}

int CEventMonitor::FindCallerId(CallerText& caller, int& length) const {
    std::uint8_t bytes[CReceiveBuffer::kCapacity];
    int n = 0;
    link_->buffer.Snapshot(bytes, n);
    return FindCallerIdLine(bytes, n, caller, length);
}

} // namespace nb
