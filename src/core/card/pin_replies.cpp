#include "core/card/pin_replies.h"

#include "core/card/byte_scan.h"

namespace nb {

bool IsPinAccepted(const std::uint8_t* bytes, int n) {
    if (n < 30) return false;
    // "+RLOCK:" (or any seven bytes) then the acceptance; its "OK" line
    // follows, normally at once.
    const int p = FindText(bytes, n, 9, "1,PASS,0x9000\r\n");
    return p >= 0 && FindOkLine(bytes, n, p + 13) >= 0;
}

int ParsePinAttempts(const std::uint8_t* bytes, int n) {
    constexpr int kCannotRead = -3;
    if (n < 65) return kCannotRead;
    const int p = FindText(bytes, n, 9, "0,PASS,");
    if (p < 0 || p - 9 > n - 65) return 0;
    const int c = FindText(bytes, n, p - 9, "CNT(");
    if (c < 0 || c + 4 >= n || bytes[c + 4] < '0' || bytes[c + 4] > '9') return kCannotRead;
    return LeadingDecimal(bytes + c + 4, n - c - 4);
}

} // namespace nb
