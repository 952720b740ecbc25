/*
 * Matches call lines by their words at fixed offsets from the leading CR, leaving the bytes
 * between those words unchecked.
 */
#include "core/card/call_lines.h"

#include "core/card/byte_scan.h"

#include <cstring>

namespace nb {
namespace {
bool callLineAt(const std::uint8_t* bytes, int n, int i, std::string_view keyword) {
    return TextAt(bytes, n, i + 2, "VOICE") && TextAt(bytes, n, i + 8, "CALL") &&
           TextAt(bytes, n, i + 15, keyword);
}
} // namespace

int FindCallBegin(const std::uint8_t* bytes, int n) {
    // The bound admits complete lines only: with n = 22 just offset 0 is tried.
    for (int i = 0; i < n - 21; ++i)
        if (callLineAt(bytes, n, i, "BEGIN")) return i;
    return -1;
}

int FindCallEnd(const std::uint8_t* bytes, int n, CallEndArea& area) {
    area.fill(0);
    for (int i = 0; i < n - 28; ++i) {
        if (callLineAt(bytes, n, i, "END")) {
            // Offset 21 is where the six digits start; the zeroed rest of area terminates them.
            std::memcpy(area.data(), bytes + i + 21, 6);
            return i;
        }
    }
    return -1;
}

} // namespace nb
