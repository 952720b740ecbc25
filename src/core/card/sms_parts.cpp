/*
 * Turns a text and a recipient field into the messages and numbers to send. Splitting tries
 * growing part counts until one fits exactly, because the total stands in every prefix and has to
 * be known before the first part is cut. Recipient fields are scanned by bytes, with the wide
 * separators matched as three-byte sequences.
 */
#include "core/card/sms_parts.h"

#include "core/card/sms_send_block.h"


namespace nb {
namespace {

// Byte length of the UTF-8 character at `at` and its UTF-16 units; 0 bytes
// when it is not a character.
struct Character {
    std::size_t bytes = 0;
    int units = 0;
};

Character characterAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t bytes = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // Continuation bytes are not looked at, and a zero-byte result would keep cutInto from
    // advancing, so the text must have passed SmsTextUnits first.
    if (bytes == 0 || at + bytes > text.size()) return {};
    return {bytes, bytes == 4 ? 2 : 1};
}

std::string prefixOf(int k, int n) {
    std::string prefix = "(";
    prefix += std::to_string(k);
    prefix += '/';
    prefix += std::to_string(n);
    prefix += ')';
    return prefix;
}

// The text cut into n parts greedily; empty when it does not fit in n.
std::vector<std::string> cutInto(std::string_view text, int n) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (int k = 1; k <= n && at < text.size(); ++k) {
        std::string part = prefixOf(k, n);
        // The prefix is ASCII, one unit per byte: "(1/2)" takes 5 of 70 and leaves 65.
        int room = SmsSendBlock::kMaxUnits - static_cast<int>(part.size());
        const std::size_t start = at;
        while (at < text.size()) {
            const Character c = characterAt(text, at);
            // A four-byte character needs two units, so with one unit left it moves whole to the
            // next part.
            if (c.units > room) break;
            room -= c.units;
            at += c.bytes;
        }
        part.append(text.substr(start, at - start));
        parts.push_back(std::move(part));
    }
    if (at < text.size() || static_cast<int>(parts.size()) != n) return {};
    return parts;
}

} // namespace

std::vector<std::string> SplitSmsText(std::string_view text) {
    const int units = SmsTextUnits(text);
    if (units <= 0) return {};
    if (units <= SmsSendBlock::kMaxUnits) return {std::string(text)};
    // Each part holds at least 60 units of text, so n stays near units / 60.
    for (int n = 2;; ++n) {
        // 71 ASCII letters fit at n = 2, as 65 and 6.
        std::vector<std::string> parts = cutInto(text, n);
        if (!parts.empty()) return parts;
    }
}

std::size_t LastRecipientAt(std::string_view field) {
    const std::size_t narrow = field.find_last_of(",;");
    std::size_t at = narrow == std::string_view::npos ? 0 : narrow + 1;
    for (std::string_view wide : {"\xEF\xBC\x8C", "\xEF\xBC\x9B"}) {
        const std::size_t w = field.rfind(wide);
        // Compares where the separators end, so the rightmost of either kind wins; "10,20" gives
        // 3.
        if (w != std::string_view::npos && w + wide.size() > at) at = w + wide.size();
    }
    return at;
}

std::vector<std::string> SplitRecipients(std::string_view field) {
    std::vector<std::string> numbers;
    std::string current;
    const auto flush = [&] {
        const auto first = current.find_first_not_of(' ');
        // A piece of blanks or nothing adds no number, so "10,, 20" yields two.
        if (first != std::string::npos) {
            const auto last = current.find_last_not_of(' ');
            numbers.push_back(current.substr(first, last - first + 1));
        }
        current.clear();
    };
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == ',' || field[i] == ';') {
            flush();
        } else if (field.substr(i).starts_with("\xEF\xBC\x8C") || field.substr(i).starts_with("\xEF\xBC\x9B")) {
            flush();  // "，" and "；"
            // The loop's own step covers the third byte.
            i += 2;
        } else {
            current += field[i];
        }
    }
    // The last number has no separator behind it.
    flush();
    return numbers;
}

} // namespace nb
