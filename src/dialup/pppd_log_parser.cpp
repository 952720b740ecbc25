#include "dialup/pppd_log_parser.h"

#include "dialup/ras_types.h"

namespace nb {

PppdLogEvent ParsePppdLogLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    PppdLogEvent e;
    if (line == kPortOpenedMarker) e.state = RASCS_PortOpened;
    else if (line.starts_with("Serial connection established")) e.state = RASCS_DeviceConnected;
    else if (line.starts_with("Connect: ")) e.state = RASCS_Authenticate;  // LCP and the login come next
    else if (line.ends_with("authentication succeeded") || line.find("authentication succeeded:") != std::string_view::npos)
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
