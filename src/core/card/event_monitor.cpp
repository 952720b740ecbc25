#include "core/card/event_monitor.h"

#include "core/card/unsolicited_lines.h"
#include "core/message_events.h"
#include "core/messages.h"

#include <string>
#include <vector>

namespace nb {
namespace {

constexpr int kRingConsumed = 8;  // the next line's CR LF stays
constexpr std::string_view kMissedCall = "MISSED_CALL : ";
constexpr std::string_view kNewMessage = "SMSR";

void postRing(HWND owner, std::string callerNumber, bool callerIdLine) {
    PostEvent(owner, UM_RING, RingEvent{std::move(callerNumber), callerIdLine});
}

// Every event in the buffer, earliest first. Handling one drops the bytes
// before it, so taking them in order loses none (a missed call handled
// first would drop a new-message line that came before it). What no line
// can still use goes too: the monitor sees every other exchange as well.
void handleWake(TransactionLink& link) {
    enum class Event { None, Ring, CallerId, MissedCall, NewMessage };
    std::vector<std::uint8_t> copy;
    for (;;) {
        const int n = link.buffer.Snapshot(copy);
        const std::uint8_t* bytes = copy.data();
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
            link.buffer.Consume(SettledUnsolicitedBytes(bytes, n));
            return;
        case Event::Ring:
            link.buffer.Consume(found[0] + kRingConsumed);
            postRing(link.owner, {}, false);
            break;
        case Event::CallerId: {
            link.buffer.Consume(found[1] + callerLength);
            postRing(link.owner, std::string(caller.data()), true);
            break;
        }
        case Event::MissedCall:
            link.buffer.Consume(found[2] + 2 + static_cast<int>(kMissedCall.size()));
            PostMessage(link.owner, UM_MISSED_CALL, 0, 0);
            break;
        case Event::NewMessage:
            link.buffer.Consume(found[3] + 2 + static_cast<int>(kNewMessage.size()));
            PostMessage(link.owner, UM_NEW_SMS, 0, 0);
            break;
        }
    }
}

void listen(TransactionLink& link) {
    RaiseCurrentThreadPriority();
    link.buffer.Clear();
    link.Register();
    for (;;) {
        const WaitResult w = link.WaitForever();
        if (w == WaitResult::Failed) {
            link.Unregister();
            link.done = 1;
            return;
        }
        if (link.done.load()) return link.Unregister();
        handleWake(link);
    }
}

} // namespace

CEventMonitor::CEventMonitor(CModemPort& port) : CAtCommand(port) {}

void CEventMonitor::Start() {
    // A cancelled listener may not have woken yet (the card pulled and
    // back quickly): it keeps its own link and sees its cancel, instead of
    // listening on beside this one and unregistering it when it leaves.
    auto fresh = std::make_shared<TransactionLink>(*link_->port);
    fresh->owner = link_->owner;
    link_ = std::move(fresh);
    link_->done = 0;
    worker_ = Worker::Start([link = link_] { listen(*link); });
    if (!worker_.Started()) link_->done = 1;
}

} // namespace nb
