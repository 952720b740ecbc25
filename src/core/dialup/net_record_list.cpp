#include "core/dialup/net_record_list.h"

#include <cstdlib>

namespace nb {
namespace {

// Leading decimal digits, as the old list read them; anything else is 0.
std::int32_t number(const std::string& text) {
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

std::int32_t wrappingSum(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

} // namespace

std::vector<NetRecordLine> JoinNetRecords(const std::vector<NetTimeRow>& rows) {
    std::vector<NetRecordLine> lines;
    for (const auto& row : rows) {
        if (!lines.empty() && row.start_time == lines.back().end) {
            NetRecordLine& l = lines.back();
            l.end = row.end_time;
            l.received = wrappingSum(l.received, number(row.data_get));
            l.sent = wrappingSum(l.sent, number(row.data_send));
        } else {
            lines.push_back({row.start_time, row.end_time, number(row.data_get), number(row.data_send)});
        }
    }
    return lines;
}

std::string GroupDigits(std::int32_t value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -static_cast<std::int64_t>(value) : value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

} // namespace nb
