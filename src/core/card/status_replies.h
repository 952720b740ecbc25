#pragma once
// Parsers of the status answers, each over a snapshot of a receive buffer.
// They search for their own header and ignore every other byte, because
// every client sees every answer.
#include <cstdint>
#include <string>
#include <string_view>

namespace nb {

// "+CSQ: " ... "\r\n\r\nOK\r\n": the text before the first comma (empty
// when there is none).
bool ParseCsqAnswer(const std::uint8_t* bytes, int n, std::string& valueText);
// "+VOL: " ... "OK": the level.
bool ParseVolAnswer(const std::uint8_t* bytes, int n, int& volume);
// "\r\n+RLOCK: " ... "\r\nOK\r\n": the state text.
bool ParseRlockAnswer(const std::uint8_t* bytes, int n, std::string& stateText);

// A +CSQ value text as a reading: leading decimal digits, empty gives 0.
int SignalReading(std::string_view valueText);

} // namespace nb
