// The answer to "at+smsr", bytes a cut-short read kept in the spool, and
// everything made of a parsed record.
#include "core/card/sms_record_parser.h"
#include "core/store/sms_spool_slot.h"
#include "core/card/sms_text.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void checkExtent(const nb::RecordParse& p, std::size_t size) {
    if (p.status == nb::RecordStatus::NotYet) return;
    if (p.begin < 0 || p.end <= p.begin || static_cast<std::size_t>(p.end) > size) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    for (const nb::RecordEnd end : {nb::RecordEnd::Ok, nb::RecordEnd::Parameters}) {
        nb::SmsRecord record;
        const nb::RecordParse p = nb::ParseSmsRecord(data, static_cast<int>(size), record, end);
        checkExtent(p, size);
        if (p.status == nb::RecordStatus::Parsed) {
            (void)nb::DecodeSmsText(record);
            (void)nb::FormatSmsTime(record);
            (void)nb::SmsSender(record);
        }
    }
    nb::SmsRecord facts;
    nb::ReadSmsRecordFacts(data, static_cast<int>(size), facts);
    if (!nb::IsSmsSender(nb::SmsSender(facts))) __builtin_trap();
    // Whatever a slot holds comes back from its line as it went in.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string time;
    std::string back;
    if (!nb::CSpoolSlot::FromLine("slot\tt\t" + nb::HexDigits(bytes) + "....", time, back) || back != bytes)
        __builtin_trap();
    return 0;
}
