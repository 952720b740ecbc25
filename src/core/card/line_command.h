#pragma once
// A command that awaits no answer ("AT+VOL=3", the ring's "AT+CHV"), taking
// its turn on the port's queue like any transaction; the line then rests
// for `pause` before the next run. 1 when queued, 0 when it could not be.
#include "core/card/modem_port.h"

#include <chrono>
#include <string>

namespace nb {

int QueueLineCommand(CModemPort& port, std::string command, std::chrono::milliseconds pause);

} // namespace nb
