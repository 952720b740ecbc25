#include "core/card/set_volume.h"

#include <string>
#include <thread>

namespace nb {

int SetVolume(int level, CModemPort& port, std::chrono::milliseconds pause) {
    if (level < 0 || level > 4) return 0;
    const std::string line = "AT+VOL=" + std::to_string(level) + "\r\n";
    const int written = port.Write(reinterpret_cast<const std::uint8_t*>(line.data()), static_cast<int>(line.size()));
    std::this_thread::sleep_for(pause);
    return written;
}

} // namespace nb
