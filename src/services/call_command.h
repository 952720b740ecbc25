#pragma once
// What the dialer and the answerer share: the hang-up request and the end
// area whose address goes with the "call ended" message. Both live in state
// shared with the worker and stay valid until the next run.
#include "modem/at_command.h"
#include "platform/worker.h"
#include "services/call_lines.h"

#include <atomic>
#include <memory>

namespace nb {

class CCallCommand : public CAtCommand {
public:
    // Asks the card to end the call ("AT+CHV"); the worker sees the request
    // on its next wake.
    void HangUp();
    bool WaitFor(std::chrono::milliseconds limit) { return worker_.WaitFor(limit); }

    struct State {
        std::atomic<int> hangUpRequested{0};
        std::atomic<int> dtmfPending{0};
        CallEndArea endArea{};
    };

protected:
    explicit CCallCommand(CModemPort& port) : CAtCommand(port) {}

    std::shared_ptr<State> state_ = std::make_shared<State>();
    Worker worker_;
};

} // namespace nb
