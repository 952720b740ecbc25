// The monitor's ring and caller-id searches.
#include "core/card/unsolicited_lines.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 512) return 0;
    const int n = static_cast<int>(size);
    const int r = nb::FindRingLine(data, n);
    // Ten bytes from the match must lie inside: with n = 12 a start of 2 passes, 3 traps.
    if (r >= 0 && r + 10 > n) __builtin_trap();
    nb::CallerText caller;
    int length = 0;
    const int c = nb::FindCallerIdLine(data, n, caller, length);
    // The terminator is tested first, so strlen cannot run past the array.
    if (c >= 0 && (c + length > n || caller.back() != '\0' || std::strlen(caller.data()) > 31)) __builtin_trap();
    return 0;
}
