#include "core/card/call_command.h"

#include <algorithm>
#include <string>

namespace nb {

void CCallCommand::HangUp() {
    state_->hangUpRequested = 1;
    link_->Send("AT+CHV");
}

int CCallCommand::SendDtmf(std::string_view code) {
    const bool known = !code.empty() && code.size() <= 2 &&
                       std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                       std::stoi(std::string(code)) <= 11;
    if (!known) return 0;
    // Marked before the write: the card's OK may wake the worker before
    // Send returns, and an unmarked OK would be left for ever.
    state_->dtmfPending = 1;
    const int written = link_->Send("AT+DTMF=" + std::string(code));
    if (!written) state_->dtmfPending = 0;
    return written;
}

void CCallCommand::ReportEnd(TransactionLink& link, State& state, UINT message, const CallEndArea& area) {
    state.endArea = area;
    link.Unregister();
    link.done = 1;
    state.hangUpRequested = 0;
    PostMessage(link.owner, message, 3, reinterpret_cast<LPARAM>(state.endArea.data()));
}

} // namespace nb
