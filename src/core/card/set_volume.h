#pragma once
// "AT+VOL=%d" straight to the port; no answer is awaited.
#include "core/card/modem_port.h"

#include <chrono>

namespace nb {

// Result of the port write (1 or 0); a level outside 0..4 is not sent (0).
int SetVolume(int level, CModemPort& port = TheModemPort(),
              std::chrono::milliseconds pause = std::chrono::milliseconds(500));

} // namespace nb
