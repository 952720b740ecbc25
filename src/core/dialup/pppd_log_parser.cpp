#include "core/dialup/pppd_log_parser.h"

#include "core/dialup/ras_types.h"

namespace nb {
namespace {

// "CHAP authentication succeeded", perhaps with ": " and the peer's
// greeting: the protocol's one word first, so that a peer's own text
// ("Remote message: ... authentication succeeded") does not count.
bool namesAuthSuccess(std::string_view line) {
    constexpr std::string_view kSucceeded = " authentication succeeded";
    const std::size_t at = line.find(kSucceeded);
    if (at == 0 || at == std::string_view::npos || line.substr(0, at).find(' ') != std::string_view::npos)
        return false;
    const std::string_view rest = line.substr(at + kSucceeded.size());
    return rest.empty() || rest.starts_with(':');
}

} // namespace

PppdLogEvent ParsePppdLogLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    PppdLogEvent e;
    if (line == kPortOpenedMarker) e.state = RASCS_PortOpened;
    else if (line.starts_with("Serial connection established")) e.state = RASCS_DeviceConnected;
    else if (line.starts_with("Connect: ")) e.state = RASCS_Authenticate;  // LCP and the login come next
    else if (namesAuthSuccess(line))
        e.state = RASCS_Authenticated;
    else if (line.starts_with("local  IP address ") || line.starts_with("local IP address "))
        e.state = RASCS_Connected;
    else if (line.starts_with("Using interface ")) {
        std::string_view name = line.substr(16);
        if (!name.empty() && name.find_first_of("/ ") == std::string_view::npos && name != "." && name != "..")
            e.interfaceName = name;
    }
    return e;
}

} // namespace nb
