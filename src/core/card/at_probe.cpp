/*
 * Sends "AT" and wakes on each received chunk until "OK" is found, the wait fails or the probe is
 * cancelled; the result lives in shared state that the queued run holds itself.
 */
#include "core/card/at_probe.h"

#include "core/card/command_queue.h"

namespace nb {

CAtProbe::CAtProbe(CModemPort& port) : CAtCommand(port) {}

void CAtProbe::Run(TransactionLink& link, std::atomic<int>& result) {
    link.buffer.Clear();
    // Registered before the command is written, so that an early answer is not missed.
    link.Register();
    link.Send("AT");
    for (;;) {
        if (link.Wait(kTimeout) != WaitResult::Signalled) {
            result = 0;
            link.Unregister();
            link.done = 1;
            return;
        }
        if (link.done.load() != 0) {
            link.Unregister();
            return;
        }
        if (link.FindToken("OK") >= 0) {
            result = 1;
            link.done = 1;
            link.Unregister();
            return;
        }
    }
}

Worker CAtProbe::StartProbe() {
    link_->buffer.Clear();
    *result_ = 0;
    return link_->port->Queue().Submit(link_, [result = result_](TransactionLink& link) { Run(link, *result); });
}

} // namespace nb
