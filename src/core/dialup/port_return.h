#pragma once
// After a hang-up: the pause the card needs, the port opened again, and the
// card asked what it stored meanwhile, all on a worker so that the window
// goes on. The worker touches only what it was given by value and the
// process-wide port; it reports to `session` by messages.
#include "core/dialup/dialup_timings.h"
#include "core/card/modem_port.h"
#include "core/platform/window_message.h"
#include "core/platform/worker.h"

#include <atomic>
#include <memory>
#include <string>

namespace nb {

// UM_PORT_BACK's wParam.
inline constexpr WPARAM kPortReopened = 1;  // the card is being asked for its messages
inline constexpr WPARAM kPortReturned = 2;  // all done
inline constexpr WPARAM kPortLostForGood = 0;  // it did not open again

struct PortReturn {
    CModemPort* port = nullptr;
    std::string portPath;
    HWND session = kNoWindow;  // gets UM_PORT_BACK
    HWND owner = kNoWindow;    // the main window: the message count or the port failure
    DialupTimings timings;
    // Set by the owner that goes: the worker leaves at its next step.
    std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
};

Worker StartPortReturn(PortReturn job);

} // namespace nb
