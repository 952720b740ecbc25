#pragma once
// Raw traffic on the debug channel, "-->" for what we write and "<--" for
// what the card sends, with control bytes escaped. A PIN in a command is
// masked: the debug output is not a place for secrets.
#include <cstdint>
#include <string>
#include <string_view>

namespace nb {

inline constexpr std::string_view kSentMarker = "-->";
inline constexpr std::string_view kReceivedMarker = "<--";

// The line as it would be logged (marker, blank, escaped bytes).
std::string FormatTraffic(std::string_view marker, const std::uint8_t* bytes, int n);
// Logs only while the debug channel is on.
void LogTraffic(std::string_view marker, const std::uint8_t* bytes, int n);

} // namespace nb
