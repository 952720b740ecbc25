#pragma once
// "AT+VOL=%d"; no answer is awaited. During a call the call's run writes it
// at once; otherwise it takes its turn on the port's queue, and the line
// rests for `pause` after it.
#include "core/card/card_result.h"
#include "core/card/modem_port.h"

#include <chrono>

namespace nb {

// Done when written during a call or queued; NotWritten when the write
// failed or it could not be queued; a level outside 0..4 is Refused.
Result<bool> WriteVolume(int level, CModemPort& port = TheModemPort(),
                         std::chrono::milliseconds pause = std::chrono::milliseconds(500));
// The same as 1 (done) or 0.
int SetVolume(int level, CModemPort& port = TheModemPort(),
              std::chrono::milliseconds pause = std::chrono::milliseconds(500));

} // namespace nb
