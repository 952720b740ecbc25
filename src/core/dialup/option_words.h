#pragma once
// pppd reads its option files word by word: blanks separate words, '#'
// starts a comment, quotes and backslashes escape. Every value the program
// writes into such a file is checked and quoted here, so that no number,
// name or password can end its word early and add an option of its own.
#include <cstddef>
#include <string>
#include <string_view>

namespace nb {

// pppd keeps user names and secrets in 256-byte buffers.
inline constexpr std::size_t kMaxOptionValueBytes = 255;

// True for a value that can stand in one quoted word: no control
// characters (newline, tab, ...), no leading '@' (pppd reads "@file" as
// "take the secret from that file"), at most maxBytes bytes.
bool IsSafeOptionValue(std::string_view value, std::size_t maxBytes = kMaxOptionValueBytes);

// A number the card can dial: 1 to 128 characters of 0-9 * # +.
bool IsDialNumber(std::string_view number);

// The value as one double-quoted word; backslash and quote are escaped.
// Call only for values IsSafeOptionValue accepted.
std::string QuoteOptionWord(std::string_view value);

// Reads the next word of `text` from `pos` with pppd's rules (quotes,
// backslash escapes, '#' comments). False when no word is left.
bool ReadOptionWord(std::string_view text, std::size_t& pos, std::string& word);

} // namespace nb
