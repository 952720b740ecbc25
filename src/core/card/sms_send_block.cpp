/*
 * Builds the fixed-layout block for one message and writes it out in small pieces. EncodeSms
 * checks number, encoding and length before it fills anything, so a block it returns is complete
 * and within kMaxBytes.
 */
#include "core/card/sms_send_block.h"

#include "core/platform/text_codec.h"

#include <algorithm>
#include <thread>

namespace nb {
namespace {
constexpr int kPiece = 10;
constexpr int kTextOffset = 28;

// Blanks are refused because they pad the number field; the bounds also keep out control and
// non-ASCII bytes.
bool usableNumber(std::string_view number) {
    return !number.empty() && static_cast<int>(number.size()) <= SmsSendBlock::kMaxNumber &&
           std::all_of(number.begin(), number.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}
} // namespace

int SmsTextUnits(std::string_view text) {
    const auto units = Utf8ToUtf16(text);
    return units ? static_cast<int>(units->size()) : -1;
}

Result<SmsSendBlock> EncodeSms(std::string_view number, std::string_view text) {
    if (!usableNumber(number)) return Failure{kSmsBadNumber, std::string(number)};
    const auto units = Utf8ToUtf16(text);
    if (!units) return Failure{kSmsBadText, std::string(text)};
    if (units->size() > static_cast<std::size_t>(SmsSendBlock::kMaxUnits)) return Failure{kSmsTextTooLong, std::string(text)};

    SmsSendBlock out;
    const int c = static_cast<int>(units->size());
    out.bytes[0] = 0x07;
    // With 70 units this is 167, so accepted lengths never wrap.
    out.bytes[1] = static_cast<std::uint8_t>((27 + 2 * c) % 256);
    // Blanks bytes 2 to 27 first; the number then overwrites the front, and what is left is its
    // padding and the 13 blanks.
    std::fill(out.bytes.begin() + 2, out.bytes.begin() + kTextOffset, ' ');
    std::copy(number.begin(), number.end(), out.bytes.begin() + 2);
    for (int k = 0; k < c; ++k) {
        out.bytes[kTextOffset + 2 * k] = static_cast<std::uint8_t>((*units)[k] >> 8);
        out.bytes[kTextOffset + 2 * k + 1] = static_cast<std::uint8_t>((*units)[k] & 0xFF);
    }
    out.bytes[kTextOffset + 2 * c] = 0x00;  // the byte L counts after the text
    out.size = 29 + 2 * c;
    return out;
}

int EncodeSmsBlock(std::string_view number, std::string_view text, SmsSendBlock& block) {
    const Result<SmsSendBlock> encoded = EncodeSms(number, text);
    if (!encoded) return encoded.failure().code;
    block = encoded.value();
    return kSmsEncoded;
}

int WriteSmsBlock(const BlockWriter& write, const SmsSendBlock& block, std::chrono::milliseconds piecePause) {
    int written = 1;
    for (int at = 0; at < block.size; at += kPiece) {
        // A failed piece clears the result but the rest still goes out; 169 bytes make 17 pieces,
        // the last of 9.
        if (write(block.bytes.data() + at, std::min(kPiece, block.size - at)) != 1) written = 0;
        std::this_thread::sleep_for(piecePause);
    }
    return written;
}

} // namespace nb
