#pragma once
// The one permanent listener: turns the card's unsolicited lines (RING,
// "CNI:", "MISSED_CALL : ", "SMSR") into UM_RING, UM_MISSED_CALL and
// UM_NEW_SMS for the owner. It sends nothing. The line searches are
// FindRingLine and FindCallerIdLine (core/card/unsolicited_lines.h).
// UM_RING carries its caller number (message_events.h).
#include "core/card/at_command.h"
#include "core/platform/worker.h"
#include "core/card/unsolicited_lines.h"


namespace nb {

class CEventMonitor : public CAtCommand {
public:
    using CallerText = nb::CallerText;

    explicit CEventMonitor(CModemPort& port = TheModemPort());

    void Start() override;
    bool WaitFor(std::chrono::milliseconds limit) { return worker_.WaitFor(limit); }

private:
    Worker worker_;
};

} // namespace nb
