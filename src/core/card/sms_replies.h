#pragma once
// Parsers of the message interface's short answers, over a snapshot.
#include "core/card/reply_match.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace nb {

// "+FSET:0x204" (mode "0x204") followed by its "OK"; value 0, end just
// past the "OK".
std::optional<ReplyMatch> ParseFsetAnswer(const std::uint8_t* bytes, int n, std::string_view mode);
// "+SMSC: 3" ... "OK": the stored-message count. Only "SMSC:" counts, so
// the card's echo of "AT+SMSC?" is never taken for the answer.
std::optional<ReplyMatch> ParseSmscAnswer(const std::uint8_t* bytes, int n);
// "+SMSS: 1" ... "OK": the send status digit.
std::optional<ReplyMatch> ParseSmssAnswer(const std::uint8_t* bytes, int n);

} // namespace nb
