#pragma once
// The properties of one dial-up entry, as its file records them.
#include <cstdint>
#include <string>
#include <vector>

namespace nb {

// Entry options, with the desktop dial-up service's bit values.
namespace entry_option {
inline constexpr std::uint32_t IpHeaderCompression = 0x00000008;
inline constexpr std::uint32_t RemoteDefaultGateway = 0x00000010;
inline constexpr std::uint32_t SwCompression = 0x00000200;
inline constexpr std::uint32_t SecureLocalFiles = 0x00010000;
inline constexpr std::uint32_t RequireChap = 0x08000000;
inline constexpr std::uint32_t RequireMsChap = 0x10000000;
inline constexpr std::uint32_t RequireMsChap2 = 0x20000000;
} // namespace entry_option

inline constexpr int kProtocolIp = 4;
inline constexpr int kFramingPpp = 1;

struct EntryProperties {
    std::uint32_t options = 0;
    int protocols = kProtocolIp;
    int framing = kFramingPpp;
    std::string localNumber;
    std::string deviceType;
    std::string deviceName;  // the modem's name, as port discovery reports it
    std::string devicePath;  // the tty pppd opens
    // Lines the entry's owner added after the program's own; kept verbatim.
    std::vector<std::string> ownLines;

    bool operator==(const EntryProperties&) const = default;
};

} // namespace nb
