// Message bodies in both codings, and the text conversions both ways.
#include "core/platform/text_codec.h"
#include "core/card/sms_send_block.h"
#include "core/card/sms_text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    nb::SmsRecord record;
    // The first input byte goes into the coding, so the fuzzer can reach each one; the rest is the
    // body, cut to kMaxUserData before the copy.
    record.coding[1] = data[0];
    const std::size_t body = std::min<std::size_t>(size - 1, nb::SmsRecord::kMaxUserData);
    record.dataLength = static_cast<std::uint8_t>(body);
    std::memcpy(record.userData, data + 1, body);
    const auto text = nb::DecodeSmsText(record);
    if (text) {
        // Whatever was decoded is valid UTF-8 and survives the way back.
        const auto units = nb::Utf8ToUtf16(*text);
        if (!units) __builtin_trap();
        nb::SmsSendBlock block;
        // The 70 counts UTF-16 units, not bytes: 70 Chinese characters take 210 bytes of UTF-8 and
        // must still encode. Longer text may be refused.
        if (units->size() <= 70 && nb::EncodeSmsBlock("10086", *text, block) != nb::kSmsEncoded) __builtin_trap();
    }
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    (void)nb::Utf8ToGbk(raw);
    (void)nb::GbkToUtf8(raw);
    nb::SmsSendBlock block;
    // Raw bytes may be refused; only an accepted block has its size checked.
    if (nb::EncodeSmsBlock("13800138000", raw, block) == nb::kSmsEncoded && block.size > nb::SmsSendBlock::kMaxBytes)
        __builtin_trap();
    return 0;
}
