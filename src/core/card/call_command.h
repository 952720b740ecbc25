#pragma once
// What the dialer and the answerer share: the hang-up request, the tones
// sent during the call, and the end area whose address goes with the "call ended" message. Both live in state
// shared with the worker and stay valid until the next run.
#include "core/card/call_lines.h"
#include "core/card/timed_command.h"

#include <atomic>
#include <memory>
#include <string_view>

namespace nb {

class CCallCommand : public CTimedCommand {
public:
    // Asks the card to end the call ("AT+CHV"); the worker sees the request
    // on its next wake.
    void HangUp();
    // "AT+DTMF=" + code during the call; codes are "0".."11" (10 for '*',
    // 11 for '#'). Returns the port write's result; an unknown code is not
    // sent (0).
    int SendDtmf(std::string_view code);

    struct State {
        std::atomic<int> hangUpRequested{0};
        std::atomic<int> dtmfPending{0};
        CallEndArea endArea{};
    };

    // Ends a run: keeps the end area, unregisters, marks it done and posts
    // `message` (wParam 3, lParam the address of the end area).
    static void ReportEnd(TransactionLink& link, State& state, UINT message, const CallEndArea& area);

protected:
    CCallCommand(CModemPort& port, TransactionTiming defaults) : CTimedCommand(port, defaults) {}

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace nb
