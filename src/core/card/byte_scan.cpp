/*
 * Bounds-checked searches and number reading over raw bytes that need no terminating zero.
 */
#include "core/card/byte_scan.h"

#include <cstring>

namespace nb {

bool TextAt(const std::uint8_t* bytes, int n, int pos, std::string_view text) {
    // Compares against n minus the length, so a large `pos` cannot overflow in a sum.
    if (pos < 0 || pos > n - static_cast<int>(text.size())) return false;
    return std::memcmp(bytes + pos, text.data(), text.size()) == 0;
}

int FindText(const std::uint8_t* bytes, int n, int from, std::string_view text) {
    if (n <= 0) return -1;
    const std::string_view all(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
    // A negative `from` searches from the start; one past the end finds nothing.
    const std::size_t p = all.find(text, static_cast<std::size_t>(from < 0 ? 0 : from));
    return p == std::string_view::npos ? -1 : static_cast<int>(p);
}

int FindOkLine(const std::uint8_t* bytes, int n, int from) {
    const int p = FindText(bytes, n, from, "\r\nOK\r\n");
    return p < 0 ? -1 : p + 2;
}

int LeadingDecimal(const std::uint8_t* bytes, int len) {
    int k = 0;
    while (k < len && (bytes[k] == ' ' || (bytes[k] >= '\t' && bytes[k] <= '\r'))) ++k;
    bool negative = false;
    if (k < len && (bytes[k] == '+' || bytes[k] == '-')) negative = bytes[k++] == '-';
    long long value = 0;
    // Stops adding digits once the value reaches 1000000000 but still steps over them, so it stays
    // below ten times that. "12345678901" gets to 1234567890 and is then clamped to 1000000000.
    for (; k < len && bytes[k] >= '0' && bytes[k] <= '9'; ++k)
        if (value < 1000000000LL) value = value * 10 + (bytes[k] - '0');
    if (value > 1000000000LL) value = 1000000000LL;
    return static_cast<int>(negative ? -value : value);
}

} // namespace nb
