/*
 * Searches a receive snapshot for complete ring and caller-id lines, and tells how much of its
 * front is no longer needed. The finders return an offset or -1 and keep no state between calls.
 * SettledUnsolicitedBytes presumes that no complete line is left in the snapshot.
 */
#include "core/card/unsolicited_lines.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace nb {
namespace {
constexpr std::string_view kRing = "\r\nRING\r\n\r\n";
} // namespace

int FindRingLine(const std::uint8_t* bytes, int n) {
    if (n < static_cast<int>(kRing.size())) return -1;
    const auto* end = bytes + n;
    const auto* hit = std::search(bytes, end, kRing.begin(), kRing.end(),
                                  [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
    return hit == end ? -1 : static_cast<int>(hit - bytes);
}

int FindCallerIdLine(const std::uint8_t* bytes, int n, CallerText& caller, int& length) {
    if (n < 17) return -1;
    for (int i = 0; i <= n - 5; ++i) {
        if (std::memcmp(bytes + i, "CNI:", 4) != 0) continue;
        // The line counts once its CR LF has arrived, also at the very end.
        for (int j = i + 4; j <= n - 2; ++j) {
            if (bytes[j] != '\r' || bytes[j + 1] != '\n') continue;
            caller.fill('\0');
            // At most 31 bytes are copied, so the fill above leaves a closing NUL; length still
            // counts the whole line from "CNI:" on, 11 for seven digits.
            std::memcpy(caller.data(), bytes + i + 4, std::min(j - (i + 4), kCallerTextSize - 1));
            length = j - i;
            return i;
        }
    }
    return -1;
}

int SettledUnsolicitedBytes(const std::uint8_t* bytes, int n) {
    constexpr int kLongestOpen = 17;
    int settled = n - kLongestOpen;
    for (int i = std::max(0, n - kMaxOpenCallerLine); i <= n - 4 && i < settled; ++i) {
        // With n = 100 the limit starts at 83; an open "CNI:" at 40 lowers it to 40, which also
        // ends the loop.
        if (std::memcmp(bytes + i, "CNI:", 4) == 0) settled = i;
    }
    // Fewer than 17 bytes would give a negative count.
    return std::max(settled, 0);
}

} // namespace nb
