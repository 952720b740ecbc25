/*
 * Turns raw bytes into one printable debug line, with the digits of a sent PIN starred out.
 * LogTraffic formats only while debugging is on; FormatTraffic asks secretStart where masking
 * begins and then escapes byte by byte.
 */
#include "core/card/traffic_log.h"

#include "core/platform/debug.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace nb {
namespace {

// Where the secret of a PIN command starts ("AT+RLOCK=1," then the PIN), or npos.
std::size_t secretStart(std::string_view text) {
    static constexpr std::string_view kPinCommand = "+RLOCK=";
    auto upper = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
    // Case is ignored, so "at+rlock=1,1234" is found too; the pattern must stay in upper case, as
    // only the text is converted.
    auto it = std::search(text.begin(), text.end(), kPinCommand.begin(), kPinCommand.end(),
                          [&](char a, char b) { return upper(a) == b; });
    if (it == text.end()) return std::string_view::npos;
    // The search starts at the command, so an earlier comma is not taken for the one before the
    // PIN.
    const std::size_t comma = text.find(',', static_cast<std::size_t>(it - text.begin()));
    return comma == std::string_view::npos ? std::string_view::npos : comma + 1;
}

} // namespace

std::string FormatTraffic(std::string_view marker, const std::uint8_t* bytes, int n) {
    const std::string_view raw(reinterpret_cast<const char*>(bytes), n > 0 ? static_cast<std::size_t>(n) : 0);
    // "AT+RLOCK=1,1234" gives 11 and is logged as "AT+RLOCK=1,****". Without a PIN this is npos,
    // which no index reaches, so nothing is masked.
    const std::size_t secret = marker == kSentMarker ? secretStart(raw) : std::string_view::npos;
    std::string line(marker);
    line += ' ';
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const auto c = static_cast<unsigned char>(raw[i]);
        if (i >= secret && std::isdigit(c)) line += '*';
        else if (c == '\r') line += "\\r";
        else if (c == '\n') line += "\\n";
        else if (c == '\\') line += "\\\\";
        else if (c >= 0x20 && c < 0x7F) line += static_cast<char>(c);
        else {
            // Room for the backslash, the x, two hex digits and the NUL.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            line += hex;
        }
    }
    return line;
}

void LogTraffic(std::string_view marker, const std::uint8_t* bytes, int n) {
    if (DebugEnabled()) DebugOut(FormatTraffic(marker, bytes, n));
}

} // namespace nb
