// pppd's log as the dial reads it, split into lines at every newline: each
// line names at most one known progress state, and an interface name can
// never leave the statistics folder it is joined to.
#include "core/dialup/pppd_log_parser.h"
#include "core/dialup/ras_types.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void checkLine(std::string_view line) {
    const nb::PppdLogEvent e = nb::ParsePppdLogLine(line);
    switch (e.state) {
    case 0:
    case nb::RASCS_PortOpened:
    case nb::RASCS_DeviceConnected:
    case nb::RASCS_Authenticate:
    case nb::RASCS_Authenticated:
    case nb::RASCS_Connected: break;
    default: __builtin_trap();
    }
    const std::string_view name = e.interfaceName;
    if (!name.empty() && e.state != 0) __builtin_trap();
    if (name.find_first_of("/\n") != std::string_view::npos || name == "." || name == "..") __builtin_trap();
    if (name.size() > line.size()) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::size_t nl; (nl = text.find('\n')) != std::string_view::npos;) {
        checkLine(text.substr(0, nl));
        text.remove_prefix(nl + 1);
    }
    checkLine(text);
    return 0;
}
