#include "core/dialup/option_words.h"

namespace nb {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isOctal(char c) { return c >= '0' && c <= '7'; }
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The character after a backslash, as pppd's option reader turns it into a
// value; `pos` is on that character and is left after the whole escape.
char readEscape(std::string_view text, std::size_t& pos) {
    const char c = text[pos++];
    switch (c) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 's': return ' ';
    case 't': return '\t';
    case 'v': return '\v';
    default: break;
    }
    if (isOctal(c)) {
        int value = c - '0';
        for (int n = 1; n < 3 && pos < text.size() && isOctal(text[pos]); ++n) value = value * 8 + (text[pos++] - '0');
        return static_cast<char>(value);
    }
    if (c == 'x' && pos < text.size() && hexValue(text[pos]) >= 0) {
        int value = 0;
        for (int n = 0; n < 2 && pos < text.size() && hexValue(text[pos]) >= 0; ++n) value = value * 16 + hexValue(text[pos++]);
        return static_cast<char>(value);
    }
    return c;
}

} // namespace

bool IsSafeOptionValue(std::string_view value, std::size_t maxBytes) {
    if (value.size() > maxBytes) return false;
    if (!value.empty() && value.front() == '@') return false;
    for (unsigned char c : value) {
        if (c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

bool IsDialNumber(std::string_view number) {
    if (number.empty() || number.size() > 128) return false;
    for (char c : number) {
        if (!((c >= '0' && c <= '9') || c == '*' || c == '#' || c == '+')) return false;
    }
    return true;
}

std::string QuoteOptionWord(std::string_view value) {
    std::string word = "\"";
    for (char c : value) {
        if (c == '\\' || c == '"') word += '\\';
        word += c;
    }
    word += '"';
    return word;
}

bool ReadOptionWord(std::string_view text, std::size_t& pos, std::string& word) {
    word.clear();
    // Blanks and comments before the word; backslash-newline is a blank.
    for (;;) {
        if (pos >= text.size()) return false;
        const char c = text[pos];
        if (c == '#') {
            while (pos < text.size() && text[pos] != '\n') ++pos;
        } else if (c == '\\' && pos + 1 < text.size() && text[pos + 1] == '\n') {
            pos += 2;
        } else if (isBlank(c)) {
            ++pos;
        } else {
            break;
        }
    }
    char quote = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '\\') {
            ++pos;
            if (pos >= text.size()) break;
            if (text[pos] == '\n') {
                ++pos;
                continue;
            }
            word += readEscape(text, pos);
            continue;
        }
        if (quote) {
            ++pos;
            if (c == quote) quote = 0;
            else word += c;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            ++pos;
            continue;
        }
        if (isBlank(c) || c == '#') break;
        word += c;
        ++pos;
    }
    return true;
}

} // namespace nb
