#pragma once
// Conversions between the card's encodings and UTF-8.
#include <optional>
#include <string>
#include <string_view>

namespace nb::cardsim {

std::optional<std::string> Utf8ToUtf16Be(std::string_view utf8);
std::optional<std::string> Utf16BeToUtf8(std::string_view utf16be);
std::optional<std::string> Utf8ToGbk(std::string_view utf8);

} // namespace nb::cardsim
