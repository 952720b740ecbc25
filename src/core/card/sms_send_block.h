#pragma once
// A message as written to the card after "AT+SMSG=1":
//   0x07, L = 27 + 2c (mod 256), the number blank-padded to 13 bytes,
//   13 blanks, the text as c UTF-16 units high byte first, one 0x00.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/platform/result.h"

namespace nb {

struct SmsSendBlock {
    static constexpr int kMaxUnits = 70;
    static constexpr int kMaxNumber = 13;
    static constexpr int kMaxBytes = 29 + 2 * kMaxUnits;

    std::array<std::uint8_t, kMaxBytes> bytes{};
    int size = 0;  // L + 2
};

enum SmsEncodeResult : int {
    kSmsEncoded = 1,
    kSmsTextTooLong = 0,    // more than 70 UTF-16 units
    kSmsBadNumber = -1,     // empty, longer than 13 or not printable ASCII
    kSmsBadText = -2,       // not valid UTF-8
};

// The block for a number and a UTF-8 text, or a Failure whose code is the
// refusal's SmsEncodeResult and whose text is the refused number or text.
Result<SmsSendBlock> EncodeSms(std::string_view number, std::string_view text);
// The same as an SmsEncodeResult; on refusal `block` is left as it was.
int EncodeSmsBlock(std::string_view number, std::string_view text, SmsSendBlock& block);
// UTF-16 units of a UTF-8 text, -1 when it is not valid UTF-8.
int SmsTextUnits(std::string_view text);
// Writes the block in 10-byte pieces with a pause after each; 1 when every
// piece was written.
using BlockWriter = std::function<int(const std::uint8_t* bytes, int n)>;
int WriteSmsBlock(const BlockWriter& write, const SmsSendBlock& block,
                  std::chrono::milliseconds piecePause = std::chrono::milliseconds(20));

} // namespace nb
