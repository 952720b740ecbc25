#pragma once
// Names of dial-up entries. A name becomes a file name in the phone book
// folder and a word on pppd's command line, so it is held to what both
// can carry safely.
#include <cstddef>
#include <string_view>

namespace nb {

// At most this many bytes, so that the name plus the longest suffix the
// phone book adds stays a valid file name.
inline constexpr std::size_t kMaxEntryNameBytes = 200;

// Refuses an empty name, "/", "..", control characters, a leading "." or
// "-", and names longer than kMaxEntryNameBytes.
bool IsValidEntryName(std::string_view name);

} // namespace nb
