/*
 * Shared wait and ending of a transaction step.
 */
#include "core/card/run_steps.h"

#include "core/messages.h"

namespace nb {

Wake AwaitAnswer(TransactionLink& link, ReplyWait& wait, const AnswerParser& parse, ReplyMatch& match) {
    const Wake w = wait.Until([&](const std::uint8_t* bytes, int n) {
        const auto m = parse(bytes, n);
        if (m) match = *m;
        return m.has_value();
    });
    // The offset comes from the last snapshot and still fits, as new bytes only go behind it.
    if (w == Wake::Data) link.buffer.Consume(match.end);
    return w;
}

void EndOnWait(TransactionLink& link, Wake wake, Transaction which) {
    link.Unregister();
    if (wake == Wake::Cancelled) return;
    // Set before posting, so that the event's receiver finds the run marked done.
    link.done = 1;
    PostEvent(link.owner, wake == Wake::TimedOut ? UM_TIMED_OUT : UM_WAIT_FAILED, TransactionEndEvent{which});
}

} // namespace nb
