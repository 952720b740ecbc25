#pragma once
// The card's ring and caller-id lines, over a snapshot.
#include <array>
#include <cstdint>

namespace nb {

inline constexpr int kCallerTextSize = 32;  // at most 31 bytes + NUL
using CallerText = std::array<char, kCallerTextSize>;

// Offset of CR LF "RING" CR LF CR LF (the RING line and the CR LF that
// opens the next one), or -1.
int FindRingLine(const std::uint8_t* bytes, int n);
// Offset of "CNI:" whose line has ended, or -1; the number (as sent, at most
// 31 bytes) goes to `caller` and the bytes up to the line's CR LF to `length`.
int FindCallerIdLine(const std::uint8_t* bytes, int n, CallerText& caller, int& length);

// A caller-id line still open after this many bytes is taken for noise.
inline constexpr int kMaxOpenCallerLine = 512;
// How many leading bytes of a snapshot that holds no complete ring,
// caller-id, missed-call or new-message line none of them can still use:
// all but the last 17 (the longest token with two bytes on each side, less
// one), and none from an open "CNI:" line on.
int SettledUnsolicitedBytes(const std::uint8_t* bytes, int n);

} // namespace nb
