#pragma once
// A USB vendor:product pair, as the settings list the adapters that carry
// the card ("12d1:1001, 05c6:6000").
#include <cstdint>
#include <string_view>
#include <vector>

namespace nb {

struct UsbId {
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    bool operator==(const UsbId&) const = default;
};

// Pairs of four hex digits each, separated by blanks, commas or semicolons.
// Malformed items are skipped.
std::vector<UsbId> ParseUsbIds(std::string_view text);

} // namespace nb
