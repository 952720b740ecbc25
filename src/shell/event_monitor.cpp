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

// Every event in the buffer, earliest first. Handling one drops the bytes
// before it, so taking them in order loses none (a missed call handled
// first would drop a new-message line that came before it).
void handleWake(TransactionLink& link, CEventMonitor::State& state) {
    enum class Event { None, Ring, CallerId, MissedCall, NewMessage };
    std::uint8_t bytes[CReceiveBuffer::kCapacity];
    for (;;) {
        int n = 0;
        // The reader may trim the buffer while this copy is searched; the
        // mark keeps each consume to the bytes the copy's offsets mean.
        std::uint64_t mark = 0;
        link.buffer.Snapshot(bytes, n, mark);
        CallerText caller{};
        int callerLength = 0;
        const int found[] = {
            FindRingLine(bytes, n),
            FindCallerIdLine(bytes, n, caller, callerLength),
            FindTokenIn(bytes, n, kMissedCall),
            FindTokenIn(bytes, n, kNewMessage),
        };
        // Where each one starts: tokens are reported two bytes early.
        const int starts[] = {found[0], found[1], found[2] < 0 ? -1 : found[2] + 2, found[3] < 0 ? -1 : found[3] + 2};
        Event next = Event::None;
        int at = n;
        for (int k = 0; k < 4; ++k) {
            if (starts[k] >= 0 && starts[k] < at) {
                at = starts[k];
                next = static_cast<Event>(k + 1);
            }
        }
        switch (next) {
        case Event::None:
            return;
        case Event::Ring:
            link.buffer.ConsumeThrough(mark, found[0] + kRingConsumed);
            postRing(link.owner, nextSlot(state));
            break;
        case Event::CallerId: {
            link.buffer.ConsumeThrough(mark, found[1] + callerLength);
            auto& slot = nextSlot(state);
            slot = caller;
            postRing(link.owner, slot);
            break;
        }
        case Event::MissedCall:
            link.buffer.ConsumeThrough(mark, found[2] + 2 + static_cast<int>(kMissedCall.size()));
            PostMessage(link.owner, UM_MISSED_CALL, 0, 0);
            break;
        case Event::NewMessage:
            link.buffer.ConsumeThrough(mark, found[3] + 2 + static_cast<int>(kNewMessage.size()));
            PostMessage(link.owner, UM_NEW_SMS, 0, 0);
            break;
        }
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

} // namespace nb
