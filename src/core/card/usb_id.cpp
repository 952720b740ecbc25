/*
 * Reads a list of vendor:product pairs from text, keeping their order and any duplicates and
 * dropping each item that does not parse as a whole.
 */
#include "core/card/usb_id.h"

#include <charconv>

namespace nb {
namespace {

bool parseHex16(std::string_view text, std::uint16_t& value) {
    if (text.empty() || text.size() > 4) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // The whole text must be used up: "12g1" stops at the g and fails, and so does "0x12" at the
    // x.
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

std::vector<UsbId> ParseUsbIds(std::string_view text) {
    std::vector<UsbId> ids;
    static constexpr std::string_view kSeparators = " \t,;";
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = text.find_first_not_of(kSeparators, pos);
        if (start == std::string_view::npos) break;
        // In "12d1:1001, 05c6:6000" the first item ends at 9; the next round starts there, skips
        // the comma and the blank, and finds the second item at 11.
        std::size_t end = text.find_first_of(kSeparators, start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view item = text.substr(start, end - start);
        const std::size_t colon = item.find(':');
        UsbId id;
        if (colon != std::string_view::npos && parseHex16(item.substr(0, colon), id.vendor) &&
            parseHex16(item.substr(colon + 1), id.product))
            ids.push_back(id);
        pos = end;
    }
    return ids;
}

} // namespace nb
