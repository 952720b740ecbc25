#pragma once
// Small searches over a snapshot of received bytes, shared by the parsers.
#include <cstdint>
#include <string_view>

namespace nb {

// The bytes at `pos` are `text` (and lie inside the n bytes).
bool TextAt(const std::uint8_t* bytes, int n, int pos, std::string_view text);
// First position p >= from with `text` at p, or -1.
int FindText(const std::uint8_t* bytes, int n, int from, std::string_view text);
// First "\r\nOK\r\n" at or after `from`: the position of its 'O', or -1.
int FindOkLine(const std::uint8_t* bytes, int n, int from);
// A decimal number at the start of `len` bytes as C's atoi reads it
// (blanks, a sign, digits); 0 without digits, clamped instead of overflowing.
int LeadingDecimal(const std::uint8_t* bytes, int len);

} // namespace nb
