#pragma once
// The card's call progress lines, over a snapshot:
//   "\r\nVOICE CALL : BEGIN\r\n"         (22 bytes)
//   "\r\nVOICE CALL : END : 000012\r\n"  (29 bytes)
#include <array>
#include <cstdint>

namespace nb {

inline constexpr int kCallBeginLength = 22;
inline constexpr int kCallEndLength = 29;

// The six characters after END (the call's length as the card counts it),
// NUL-terminated.
using CallEndArea = std::array<char, 20>;

// Leading bytes of a searched snapshot that no call line or "OK" still to
// come can use: all but the last 28. A call may last for hours.
inline int SettledCallBytes(int n) { return n > kCallEndLength - 1 ? n - (kCallEndLength - 1) : 0; }

// Offset of the BEGIN line, or -1; a caller consumes offset + 22.
int FindCallBegin(const std::uint8_t* bytes, int n);
// Offset of the END line, or -1; fills `area` (zeroed first). A caller
// consumes offset + 29.
int FindCallEnd(const std::uint8_t* bytes, int n, CallEndArea& area);

} // namespace nb
