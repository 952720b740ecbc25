#pragma once
// After a data connection: once the card answers "AT" again, ask how many
// messages it stored meanwhile and tell the main window.
#include "core/dialup/dialup_timings.h"
#include "core/card/modem_port.h"
#include "core/platform/window_message.h"

#include <functional>

namespace nb {

using PauseFunction = std::function<void(std::chrono::milliseconds)>;

// Posts UM_SMS_COUNT (a count above 0) or, when the count query hangs,
// closes the port and posts UM_PORT_FAILED to `owner`.
void PostSessionCheck(CModemPort& port, HWND owner, const DialupTimings& timings, const PauseFunction& pause);

} // namespace nb
