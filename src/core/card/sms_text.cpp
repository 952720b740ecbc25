#include "core/card/sms_text.h"

#include "core/platform/text_codec.h"

#include <algorithm>
#include <cstring>

namespace nb {
namespace {

// Text fields of the record are ASCII from the card; any other byte is
// shown as the replacement character rather than passed on as broken UTF-8.
std::string asciiField(const char* field, std::size_t size) {
    std::string out;
    for (std::size_t k = 0; k < size && field[k] != '\0'; ++k) {
        const auto c = static_cast<unsigned char>(field[k]);
        if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
        else out += "\xEF\xBF\xBD";
    }
    return out;
}

} // namespace

std::optional<std::string> DecodeSmsText(const SmsRecord& record) {
    const std::uint8_t* data = record.userData;
    std::size_t n = record.dataLength;
    switch (record.coding[1]) {
    case '4':
        // The text ends at its first zero character; what follows is padding.
        for (std::size_t k = 0; k + 1 < n; k += 2) {
            if (data[k] == 0 && data[k + 1] == 0) {
                n = k;
                break;
            }
        }
        return Utf16BeToUtf8(data, n);
    case '2':
        n = strnlen(reinterpret_cast<const char*>(data), n);
        return GbkToUtf8(std::string_view(reinterpret_cast<const char*>(data), n));
    default:
        return std::nullopt;
    }
}

std::string FormatSmsTime(const SmsRecord& record) {
    const std::size_t size = strnlen(record.timeStamp, 12);
    // Parts of the stamp by character count; a short stamp gives short parts.
    const auto part = [&](std::size_t from, std::size_t len) {
        return from < size ? asciiField(record.timeStamp + from, std::min(len, size - from)) : std::string();
    };
    return part(0, 4) + "-" + part(4, 2) + "-" + part(6, 2) + "," + part(8, 2) + ":" + part(10, 2);
}

std::string SmsSender(const SmsRecord& record) {
    return asciiField(record.number, SmsRecord::kMaxNumber);
}

} // namespace nb
