#include "core/card/sms_replies.h"

#include "core/card/byte_scan.h"

#include <algorithm>
#include <string>

namespace nb {
namespace {
// A token as the transactions' token search sees it: two bytes before and
// two after. Returns the token's own position, or -1.
int findToken(const std::uint8_t* bytes, int n, int from, std::string_view token) {
    return FindText(bytes, n - 2, std::max(from, 2), token);
}
} // namespace

std::optional<ReplyMatch> ParseFsetAnswer(const std::uint8_t* bytes, int n, std::string_view mode) {
    const std::string header = "+FSET:" + std::string(mode);
    const int h = findToken(bytes, n, 0, header);
    if (h < 0) return std::nullopt;
    // Its own "OK" follows it; one that stands before belongs to another answer.
    const int ok = findToken(bytes, n, h + static_cast<int>(header.size()) + 2, "OK");
    if (ok < 0) return std::nullopt;
    return ReplyMatch{0, ok + 2};
}

std::optional<ReplyMatch> ParseSmscAnswer(const std::uint8_t* bytes, int n) {
    if (n < 18) return std::nullopt;
    const int s = FindText(bytes, n, 3, "SMSC:");
    if (s < 0) return std::nullopt;
    const int i = s - 3;
    if (i >= n - 17) return std::nullopt;
    // "OK" at j + 2 with i + 9 <= j < n - 5.
    const int ok = FindText(bytes, n - 2, i + 11, "OK");
    if (ok < 0) return std::nullopt;
    const int j = ok - 2;
    const int len = std::min(j - i - 11, 7);
    return ReplyMatch{LeadingDecimal(bytes + i + 9, std::max(len, 0)), j + 6};
}

std::optional<ReplyMatch> ParseSmssAnswer(const std::uint8_t* bytes, int n) {
    if (n < 18) return std::nullopt;
    const int s = FindText(bytes, n, 3, "SMSS:");
    if (s < 0) return std::nullopt;
    const int i = s - 3;
    if (i >= n - 17) return std::nullopt;
    // The digit at i + 9, then the answer's "OK" line (normally at i + 14;
    // an unsolicited line may stand between).
    const int ok = FindOkLine(bytes, n, i + 12);
    if (ok < 0) return std::nullopt;
    return ReplyMatch{LeadingDecimal(bytes + i + 9, ok - 2 - (i + 9)), ok + 4};
}

} // namespace nb
