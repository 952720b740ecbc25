#pragma once
// The answer to "at+smsr": BEL, one byte, four parameters in any order
// (',' type-hi type-lo length data), then two bytes and "OK" and two more.
#include "platform/translate.h"
#include "services/sms_record.h"

#include <cstdint>
#include <string_view>

namespace nb {

inline constexpr std::string_view kUnsupportedSmsParameter = NB_TRANSLATE_NOOP("SmsRecordParser", "不支持的短信参数");
inline constexpr std::string_view kUnsupportedSmsParameterType =
    NB_TRANSLATE_NOOP("SmsRecordParser", "未支持的短信属性数据类型！");

enum class RecordStatus {
    NotYet,   // no complete record (yet): keep waiting
    Parsed,   // `record` filled; the answer ends at `end`
    Refused,  // the record cannot be taken; `refusal` says why (as written; Tr it to show it)
};

struct RecordParse {
    RecordStatus status = RecordStatus::NotYet;
    int end = 0;
    std::string_view refusal;
};

// Only the first BEL before the last 41 bytes is tried. A refused record
// leaves `record` unchanged.
RecordParse ParseSmsRecord(const std::uint8_t* bytes, int n, SmsRecord& record);

} // namespace nb
