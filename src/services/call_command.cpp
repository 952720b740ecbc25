/*
 * Ends a call from either side: HangUp raises the shared flag before sending, and ReportEnd clears
 * it after unregistering, then posts the address of the shared copy of the end area.
 */
#include "services/call_command.h"

namespace nb {

void CCallCommand::HangUp() {
    state_->hangUpRequested = 1;
    link_->Send("AT+CHV");
}

void CCallCommand::ReportEnd(TransactionLink& link, State& state, UINT message, const CallEndArea& area) {
    state.endArea = area;
    link.Unregister();
    link.done = 1;
    state.hangUpRequested = 0;
    PostMessage(link.owner, message, 3, reinterpret_cast<LPARAM>(state.endArea.data()));
}

} // namespace nb
