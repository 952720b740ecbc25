#pragma once
// The one permanent listener: turns the card's unsolicited lines (RING,
// "CNI:", "MISSED_CALL : ", "SMSR") into UM_RING, UM_MISSED_CALL and
// UM_NEW_SMS for the owner. It sends nothing. The line searches are
// FindRingLine and FindCallerIdLine (core/card/unsolicited_lines.h).
//
// UM_RING carries the address of a caller text. The texts live in state
// shared with the worker, in a ring of slots: a posted text is not touched
// again until many later events have been posted, so the main window can
// copy it when it handles the message without racing the next ring.
#include "core/card/at_command.h"
#include "core/platform/worker.h"
#include "core/card/unsolicited_lines.h"

#include <memory>

namespace nb {

class CEventMonitor : public CAtCommand {
public:
    using CallerText = nb::CallerText;

    explicit CEventMonitor(CModemPort& port = TheModemPort());

    void Start() override;
    bool WaitFor(std::chrono::milliseconds limit) { return worker_.WaitFor(limit); }

    struct State {
        static constexpr int kSlots = 16;
        std::array<CallerText, kSlots> callers{};
        int next = 0;
    };

private:
    std::shared_ptr<State> state_ = std::make_shared<State>();
    Worker worker_;
};

} // namespace nb
