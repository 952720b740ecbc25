#include "core/card/set_volume.h"

#include "core/card/command_queue.h"
#include "core/card/line_command.h"

#include <string>

namespace nb {

Result<bool> WriteVolume(int level, CModemPort& port, std::chrono::milliseconds pause) {
    if (level < 0 || level > 4) return CardFailure(CardFault::Refused, std::to_string(level));
    const std::string command = "AT+VOL=" + std::to_string(level);
    // A call holds the line for as long as it lasts; it takes the volume.
    int taken = port.Queue().Interject(command);
    if (taken < 0) taken = QueueLineCommand(port, command, pause);
    if (taken != 1) return CardFailure(CardFault::NotWritten, command);
    return true;
}

int SetVolume(int level, CModemPort& port, std::chrono::milliseconds pause) {
    return WriteVolume(level, port, pause) ? 1 : 0;
}

} // namespace nb
