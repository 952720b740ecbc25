/*
 * Reads a "(k/n)" marker at the very start of a text and gives both numbers and its byte length,
 * or nothing when form or range is wrong.
 */
#include "core/store/part_prefix.h"

#include <charconv>

namespace nb {

std::optional<PartPrefix> ReadPartPrefix(std::string_view text) {
    if (!text.starts_with('(')) return std::nullopt;
    const std::size_t slash = text.find('/');
    const std::size_t close = text.find(')');
    if (slash == std::string_view::npos || close == std::string_view::npos || slash > close) return std::nullopt;
    PartPrefix p;
    const auto number = [](std::string_view digits, int& out) {
        if (digits.empty() || digits.size() > 3) return false;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        return error == std::errc() && end == digits.data() + digits.size();
    };
    // In "(2/3)Hi" the slash is at 2 and the ")" at 4, giving "2", "3" and a length of 5.
    if (!number(text.substr(1, slash - 1), p.k) || !number(text.substr(slash + 1, close - slash - 1), p.n))
        return std::nullopt;
    // from_chars accepts a minus sign, so negative values are turned away here.
    if (p.n < 2 || p.k < 1 || p.k > p.n) return std::nullopt;
    p.length = close + 1;
    return p;
}

} // namespace nb
