// The answer to "at+smsr" and everything made of a parsed record.
#include "services/sms_record_parser.h"
#include "services/sms_text.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 512) return 0;  // a receive buffer never holds more
    nb::SmsRecord record;
    const nb::RecordParse p = nb::ParseSmsRecord(data, static_cast<int>(size), record);
    if (p.status == nb::RecordStatus::Parsed) {
        if (p.end < 0 || static_cast<std::size_t>(p.end) > size) __builtin_trap();
        (void)nb::DecodeSmsText(record);
        (void)nb::FormatSmsTime(record);
        (void)nb::SmsSender(record);
    }
    return 0;
}
