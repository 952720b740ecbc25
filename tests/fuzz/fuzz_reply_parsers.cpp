// Every short reply parser over the same snapshot; each must stay inside it
// and report an end that lies inside it.
#include "core/card/call_lines.h"
#include "core/card/pin_replies.h"
#include "core/card/sms_replies.h"
#include "core/card/status_replies.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
// No match passes. The sign is tested before the cast, because a negative end would turn into a
// huge unsigned number; an end equal to size is fine, being one past the last byte.
void checkEnd(const std::optional<nb::ReplyMatch>& m, std::size_t size) {
    if (m && (m->end < 0 || static_cast<std::size_t>(m->end) > size)) __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 512) return 0;
    const int n = static_cast<int>(size);
    std::string text;
    int value = 0;
    (void)nb::ParseCsqAnswer(data, n, text);
    (void)nb::SignalReading(text);
    (void)nb::ParseVolAnswer(data, n, value);
    (void)nb::ParseRlockAnswer(data, n, text);
    checkEnd(nb::ParseFsetAnswer(data, n, "0x204"), size);
    checkEnd(nb::ParseSmscAnswer(data, n), size);
    checkEnd(nb::ParseSmssAnswer(data, n), size);
    (void)nb::IsPinAccepted(data, n);
    (void)nb::ParsePinAttempts(data, n);
    nb::CallEndArea area;
    const int begin = nb::FindCallBegin(data, n);
    const int end = nb::FindCallEnd(data, n, area);
    // A negative index means nothing was found. A match must lie wholly inside the input: if n
    // were 20 and the length 6, a start of 14 would pass and 15 would trap.
    if ((begin >= 0 && begin + nb::kCallBeginLength > n) || (end >= 0 && end + nb::kCallEndLength > n))
        __builtin_trap();
    return 0;
}
