#pragma once
// The answer to "at+smsr": BEL, one byte, four parameters in any order
// (',' type-hi type-lo length data), then two bytes and "OK" and two more.
#include "core/platform/translate.h"
#include "core/card/sms_record.h"

#include <cstdint>
#include <string_view>

namespace nb {

inline constexpr std::string_view kUnsupportedSmsParameter = NB_TRANSLATE_NOOP("SmsRecordParser", "不支持的短信参数");
inline constexpr std::string_view kUnsupportedSmsParameterType =
    NB_TRANSLATE_NOOP("SmsRecordParser", "未支持的短信属性数据类型！");

// The longest record, from its BEL through the closing "OK" line.
inline constexpr int kLongestSmsRecord = 2 + 4 * (4 + 255) + 6;

enum class RecordStatus {
    NotYet,   // no complete record (yet): keep waiting
    Parsed,   // `record` filled
    Refused,  // the record stands complete but cannot be taken; `refusal` says why (as written; Tr it to show it)
};

struct RecordParse {
    RecordStatus status = RecordStatus::NotYet;
    int begin = 0;  // the record's BEL, once it stands complete
    int end = 0;    // just past the record
    std::string_view refusal;
};

// What completes a record: on the line, the card's closing "OK"; in bytes
// kept from a read that was cut short, the four parameters, as long as what
// follows them could be the start of that closing.
enum class RecordEnd { Ok, Parameters };

// Only the first BEL is tried. A refused record leaves `record` unchanged.
RecordParse ParseSmsRecord(const std::uint8_t* bytes, int n, SmsRecord& record, RecordEnd end = RecordEnd::Ok);

// What can be read of a record that was refused or cut short: the sender,
// when it is one the program takes, and the time stamp, from the parameters
// after the first BEL as far as they stand; the rest of `facts` is empty.
void ReadSmsRecordFacts(const std::uint8_t* bytes, int n, SmsRecord& facts);

// A sender the program takes: up to 32 characters of 0-9 * # +, or none.
bool IsSmsSender(std::string_view number);

} // namespace nb
