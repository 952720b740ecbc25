#include "core/store/gbk_text.h"

#include "core/platform/text_codec.h"

#include <algorithm>

namespace nb {
namespace {

bool isAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Length of the UTF-8 sequence a lead byte announces; 1 for a stray byte.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

} // namespace

std::string ToGbkLossy(std::string_view utf8) {
    if (isAscii(utf8)) return std::string(utf8);
    if (auto whole = Utf8ToGbk(utf8)) return *whole;
    // Rare: one character at a time, so only the unconvertible ones are lost.
    std::string out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[pos]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++pos;
            continue;
        }
        std::size_t n = 1;
        const std::size_t want = sequenceLength(lead);
        while (n < want && pos + n < utf8.size() && (static_cast<unsigned char>(utf8[pos + n]) & 0xC0) == 0x80)
            ++n;
        const auto one = n == want ? Utf8ToGbk(utf8.substr(pos, n)) : std::nullopt;
        out += one ? *one : std::string("?");
        pos += n;
    }
    return out;
}

std::string GbkSortKey(std::string_view utf8) {
    // Lowered before encoding: a GBK trail byte can look like an ASCII
    // letter and must keep its value.
    std::string lowered(utf8);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ToGbkLossy(lowered);
}

} // namespace nb
