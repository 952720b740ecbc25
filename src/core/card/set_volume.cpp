#include "core/card/set_volume.h"

#include "core/card/command_queue.h"
#include "core/card/line_command.h"

#include <string>

namespace nb {

int SetVolume(int level, CModemPort& port, std::chrono::milliseconds pause) {
    if (level < 0 || level > 4) return 0;
    const std::string command = "AT+VOL=" + std::to_string(level);
    // A call holds the line for as long as it lasts; it takes the volume.
    const int taken = port.Queue().Interject(command);
    if (taken >= 0) return taken;
    return QueueLineCommand(port, command, pause);
}

} // namespace nb
