#pragma once
// Turning a received record into the texts shown and stored (UTF-8).
#include "core/card/sms_record.h"

#include <optional>
#include <string>

namespace nb {

// The body by the coding character: '4' UTF-16 big-endian up to its first
// zero character (an odd last byte is ignored, a lone surrogate becomes
// U+FFFD), '2' 8-bit GBK up to its first zero byte. Any other coding: nullopt.
std::optional<std::string> DecodeSmsText(const SmsRecord& record);
// "YYYY-MM-DD,hh:mm" from the time stamp; missing characters give shorter parts.
std::string FormatSmsTime(const SmsRecord& record);
// The sender's number as text.
std::string SmsSender(const SmsRecord& record);

} // namespace nb
