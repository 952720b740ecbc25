#pragma once
// Conversions between the program's UTF-8, the card's UTF-16 big-endian and
// the GBK of 8-bit message bodies and byte formats. Nothing is turned into
// '?': what cannot be decoded becomes U+FFFD, what cannot be encoded is
// refused.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nb {

// An odd last byte is ignored; a surrogate pair is one character and a lone
// surrogate becomes U+FFFD.
std::string Utf16BeToUtf8(const std::uint8_t* bytes, std::size_t n);
// nullopt for text that is not valid UTF-8.
std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8);
// Invalid or truncated GBK sequences become U+FFFD.
std::string GbkToUtf8(std::string_view gbk);
// nullopt when the text is not valid UTF-8 or holds a character GBK lacks.
std::optional<std::string> Utf8ToGbk(std::string_view utf8);

} // namespace nb
