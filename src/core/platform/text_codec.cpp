/*
 * Converts text between UTF-8, big-endian UTF-16 and GBK. The UTF-16 directions are computed here
 * through single code points: appendUtf8 writes one and nextUtf8 reads and checks one. The GBK
 * directions go through iconv, with one descriptor per thread and direction that is reset before
 * each use. Decoding into UTF-8 puts U+FFFD where input is bad and carries on, while conversion
 * out of UTF-8 gives up the whole text at the first character it can't take.
 */
#include "core/platform/text_codec.h"

#include <cerrno>
#include <iconv.h>

namespace nb {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Picks the shortest form for the code point, with the length marked in the lead byte and six bits
// in each byte after it. U+4E2D takes the three-byte branch: 0xE0|4, 0x80|0x38, 0x80|0x2D, so E4
// B8 AD. Nothing is checked here; callers must pass a valid code point and no surrogate.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Next code point of valid UTF-8 at `pos` (advanced), or nullopt.
std::optional<char32_t> nextUtf8(std::string_view s, std::size_t& pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    int extra;
    char32_t c;
    if (b0 < 0x80) { ++pos; return b0; }
    // C0 and C1 could only begin overlong forms and F5 upwards would pass U+10FFFF, so these
    // ranges leave them out. A stray continuation byte matches no range either.
    if (b0 >= 0xC2 && b0 <= 0xDF) { extra = 1; c = b0 & 0x1F; }
    else if (b0 >= 0xE0 && b0 <= 0xEF) { extra = 2; c = b0 & 0x0F; }
    else if (b0 >= 0xF0 && b0 <= 0xF4) { extra = 3; c = b0 & 0x07; }
    else return std::nullopt;
    // The last byte needed is at pos + extra, so a sequence cut off by the end of the text is
    // refused before the loop reads past it.
    if (pos + extra >= s.size()) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[pos + k]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (b & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // Refuses a value that a shorter sequence could hold, such as E0 80 80, which decodes to 0
    // where three bytes must give at least 0x800. Surrogates are refused too. `pos` has not moved
    // yet, so on failure it still points at the bad sequence.
    if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    pos += extra + 1;
    return c;
}

// One iconv conversion descriptor for its scope.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    // A failed iconv_open returns -1 instead of a descriptor, and that must not be closed.
    ~Iconv() { if (ok()) iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // Back to the initial state, as a fresh descriptor would be.
    Iconv& Fresh() {
        // With no input or output buffers, iconv only resets its state. The descriptors live as
        // long as their thread, so an earlier call that stopped at bad input must not affect the
        // next text.
        if (ok()) iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return *this;
    }

    // Converts as much as it can; returns false at an invalid or
    // incomplete input sequence, with `in`/`left` pointing at it.
    bool Convert(char*& in, std::size_t& left, std::string& out) {
        char buf[256];
        while (left > 0) {
            char* o = buf;
            std::size_t room = sizeof buf;
            const std::size_t r = iconv(cd_, &in, &left, &o, &room);
            out.append(buf, static_cast<std::size_t>(o - buf));
            // E2BIG only means that `buf` is full: what fitted is already appended and `in`/`left`
            // have advanced, so the loop goes on with an empty buffer. Other errors stop at the
            // offending input.
            if (r == static_cast<std::size_t>(-1) && errno != E2BIG) return false;
        }
        return true;
    }

private:
    iconv_t cd_;
};

} // namespace

std::string Utf16BeToUtf8(const std::uint8_t* bytes, std::size_t n) {
    std::string out;
    // Halving drops an odd last byte, so reading both bytes of a unit stays inside the buffer.
    const std::size_t units = n / 2;
    for (std::size_t k = 0; k < units; ++k) {
        const char32_t u = (char32_t{bytes[2 * k]} << 8) | bytes[2 * k + 1];
        // The check on k + 1 keeps the look at the next unit inside the buffer when the text ends
        // in a high surrogate.
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
            const char32_t low = (char32_t{bytes[2 * k + 2]} << 8) | bytes[2 * k + 3];
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600. The extra ++k then skips the low half.
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++k;
                continue;
            }
        }
        // A high surrogate without its partner is replaced alone; the unit after it is still
        // decoded on its own in the next round.
        appendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : u);
    }
    return out;
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto c = nextUtf8(utf8, pos);
        if (!c) return std::nullopt;
        if (*c >= 0x10000) {
            // The reverse of the pairing in Utf16BeToUtf8: 0x1F600 less 0x10000 is 0xF600, whose
            // upper ten bits 0x3D give D83D and lower ten bits 0x200 give DE00.
            out += static_cast<char16_t>(0xD800 + ((*c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((*c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(*c);
        }
    }
    return out;
}

std::string GbkToUtf8(std::string_view gbk) {
    std::string out;
    thread_local Iconv fromGbk("UTF-8", "GBK");
    Iconv& cv = fromGbk.Fresh();
    if (!cv.ok()) {
        // Without a converter the ASCII bytes survive and every other byte becomes its own U+FFFD,
        // so a two-byte character whose bytes are both above 0x7F shows as two.
        for (unsigned char b : gbk) appendUtf8(out, b < 0x80 ? b : kReplacement);
        return out;
    }
    // iconv takes a pointer to non-const input, hence the copy.
    std::string copy(gbk);
    char* in = copy.data();
    std::size_t left = copy.size();
    while (!cv.Convert(in, left, out)) {
        // Skip one byte of the bad sequence; its second byte may begin
        // the next good one.
        appendUtf8(out, kReplacement);
        // Convert returns false only while input is left, so this step can't run past the end. A
        // lone lead byte at the end costs one U+FFFD and then ends the loop.
        ++in;
        --left;
    }
    return out;
}

std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
    // Checks the whole text with the strict decoder first, so malformed UTF-8 is refused by the
    // same rules as in Utf8ToUtf16 and not left to iconv.
    std::size_t pos = 0;
    while (pos < utf8.size())
        if (!nextUtf8(utf8, pos)) return std::nullopt;
    // Opened once per thread: a list of a million rows converts every cell.
    thread_local Iconv toGbk("GBK", "UTF-8");
    Iconv& cv = toGbk.Fresh();
    if (!cv.ok()) return std::nullopt;
    std::string copy(utf8);
    char* in = copy.data();
    std::size_t left = copy.size();
    std::string out;
    // What was converted before the failure is discarded, so a caller gets the whole text or
    // nothing.
    if (!cv.Convert(in, left, out)) return std::nullopt;
    return out;
}

} // namespace nb
