#pragma once
// Parsers of the answers to the RUIM PIN commands, over a snapshot.
#include <cstdint>

namespace nb {

// "+RLOCK:1,PASS,0x9000" then "OK": the card took the PIN.
bool IsPinAccepted(const std::uint8_t* bytes, int n);
// The answer to "AT+RLOCK=0": attempts left (0 or more) or -3 when the
// answer cannot be read. An answer without "0,PASS," allows no attempt.
int ParsePinAttempts(const std::uint8_t* bytes, int n);

} // namespace nb
