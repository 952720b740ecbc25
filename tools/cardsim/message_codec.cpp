/*
 * Converts messages to and from their binary forms on the line. EncodeRecord checks a stored
 * message and lays it out as four tagged parameters between BEL and an OK line. DecodeSendBlock
 * reads a block with fixed positions instead, so the two are not inverses of each other.
 */
#include "message_codec.h"

#include "text_codec.h"

#include <algorithm>

namespace nb::cardsim {
namespace {
using namespace std::string_view_literals;

constexpr std::size_t kMaxNumber = 13;
constexpr std::size_t kMaxParameter = 255;
constexpr std::size_t kTextOffset = 28;       // BEL, length, 13 number bytes, 13 blanks
constexpr std::size_t kLengthBeyondText = 27;  // what L counts besides the text

// Writes a comma, the type with its high byte first, one length byte and the data. Number "12345"
// under type 0x0002 becomes 2C 00 02 05 and the five digits. The length has one byte, so callers
// must keep the data within 255.
void appendParameter(std::string& out, unsigned type, std::string_view data) {
    out += ',';
    out += static_cast<char>(type >> 8);
    out += static_cast<char>(type & 0xFF);
    out += static_cast<char>(data.size());
    out += data;
}

std::optional<std::string> body(const StoredMessage& m) {
    if (!m.rawBody.empty()) return m.rawBody;
    if (m.coding == '4') return Utf8ToUtf16Be(m.text);
    if (m.coding == '2') return Utf8ToGbk(m.text);
    return std::nullopt;
}

bool isDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::optional<std::string> EncodeRecord(const StoredMessage& m) {
    std::optional<std::string> data = body(m);
    if (m.number.empty() || m.number.size() > kMaxNumber) return std::nullopt;
    if (!data || data->size() > kMaxParameter) return std::nullopt;
    if (m.timestamp.size() < 12 || m.timestamp.size() > kMaxParameter || !isDigits(m.timestamp)) return std::nullopt;

    std::string out;
    out += kBel;
    out += '\x04';  // parameter count; the program skips this byte
    appendParameter(out, 0x0002, m.number);
    // The braces make a string of exactly two characters, the zero byte included.
    appendParameter(out, 0x0010, std::string{'\0', m.coding});
    appendParameter(out, 0x0020, m.timestamp);
    appendParameter(out, 0x0008, *data);
    out += "\r\nOK\r\n";
    return out;
}

SentMessage DecodeSendBlock(std::string_view block) {
    SentMessage sent;
    sent.block = std::string(block);
    if (block.size() < 2) return sent;

    std::string_view number = block.substr(2, kMaxNumber);
    // The sv suffix keeps the zero byte in the set; a plain literal would end there and trim
    // blanks only.
    std::size_t end = number.find_last_not_of(" \0"sv);
    sent.number = std::string(number.substr(0, end == std::string_view::npos ? 0 : end + 1));

    auto length = static_cast<unsigned char>(block[1]);
    // A length of 31 means 31 - 27 = 4 bytes of text, or two UTF-16 units. If fewer bytes arrived,
    // substr takes what is there.
    if (length <= kLengthBeyondText || block.size() <= kTextOffset) return sent;
    std::string_view text = block.substr(kTextOffset, length - kLengthBeyondText);
    // Drops an odd last byte, half of a UTF-16 unit: 5 becomes 4.
    text = text.substr(0, text.size() & ~std::size_t{1});
    sent.text = Utf16BeToUtf8(text).value_or(std::string{});
    return sent;
}

} // namespace nb::cardsim
