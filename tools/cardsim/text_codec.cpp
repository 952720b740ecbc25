/*
 * Converts text between UTF-8 and the two other encodings through iconv; the three functions
 * differ only in the names they pass to convert, and give nullopt on failure.
 */
#include "text_codec.h"

#include <cerrno>
#include <iconv.h>

namespace nb::cardsim {
namespace {

// Strict: any sequence the target cannot hold fails the whole conversion.
std::optional<std::string> convert(const char* from, const char* to, std::string_view in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    char buffer[256];
    bool ok = true;
    while (left > 0) {
        char* dst = buffer;
        size_t room = sizeof buffer;
        size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer, dst - buffer);
        // E2BIG only means the 256-byte buffer is full: its content is already appended, and the
        // next round goes on from src. A sequence cut off at the end of the input fails too.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    return out;
}

} // namespace

std::optional<std::string> Utf8ToUtf16Be(std::string_view utf8) { return convert("UTF-8", "UTF-16BE", utf8); }
std::optional<std::string> Utf16BeToUtf8(std::string_view utf16be) { return convert("UTF-16BE", "UTF-8", utf16be); }
std::optional<std::string> Utf8ToGbk(std::string_view utf8) { return convert("UTF-8", "GBK", utf8); }

} // namespace nb::cardsim
