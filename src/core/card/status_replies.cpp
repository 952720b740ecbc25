/*
 * Picks values out of the card's answers by fixed offsets from a header found in the buffer. Each
 * parser wants both the header and the closing OK; until then it returns false and leaves its
 * output untouched, so it can be run again once more bytes have arrived. Texts are cut out by
 * textOf, numbers are read by LeadingDecimal.
 */
#include "core/card/status_replies.h"

#include "core/card/byte_scan.h"

#include <algorithm>

namespace nb {
namespace {
constexpr int kMaxValueText = 127;

std::string textOf(const std::uint8_t* bytes, int from, int to) {
    const int len = std::min(to - from, kMaxValueText);
    return len > 0 ? std::string(reinterpret_cast<const char*>(bytes + from), len) : std::string();
}
} // namespace

bool ParseCsqAnswer(const std::uint8_t* bytes, int n, std::string& valueText) {
    for (int i = FindText(bytes, n, 0, "\r\n+CSQ: "); i >= 0; i = FindText(bytes, n, i + 1, "\r\n+CSQ: ")) {
        const int j = FindText(bytes, n, i + 8, "\r\n\r\nOK\r\n");
        if (j < 0) continue;
        const int comma = FindText(bytes, j, i + 8, ",");
        valueText = comma < 0 ? std::string() : textOf(bytes, i + 8, comma);
        return true;
    }
    return false;
}

bool ParseVolAnswer(const std::uint8_t* bytes, int n, int& volume) {
    // Two bytes of any value (normally CR LF) stand before the header.
    const int h = FindText(bytes, n, 2, "+VOL: ");
    if (h < 0) return false;
    // With "\r\n+VOL: 3\r\n\r\nOK\r\n", h is 2 and i is 0, so the value starts at 8 and OK is
    // found at 13; 13 - 4 - 8 leaves one digit.
    const int i = h - 2;
    // "OK" at j + 4 with two bytes after it.
    const int ok = FindText(bytes, n - 2, i + 12, "OK");
    if (ok < 0) return false;
    volume = LeadingDecimal(bytes + i + 8, std::min(ok - 4 - (i + 8), kMaxValueText));
    return true;
}

bool ParseRlockAnswer(const std::uint8_t* bytes, int n, std::string& stateText) {
    const int i = FindText(bytes, n, 0, "\r\n+RLOCK: ");
    if (i < 0) return false;
    // An answer with nothing between header and OK still succeeds, with an empty text.
    const int j = FindText(bytes, n, i + 10, "\r\nOK\r\n");
    if (j < 0) return false;
    stateText = textOf(bytes, i + 10, j);
    return true;
}

int SignalReading(std::string_view valueText) {
    return LeadingDecimal(reinterpret_cast<const std::uint8_t*>(valueText.data()),
                          static_cast<int>(valueText.size()));
}

} // namespace nb
