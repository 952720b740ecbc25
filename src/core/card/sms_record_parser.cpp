#include "core/card/sms_record_parser.h"

#include "core/card/byte_scan.h"

#include <algorithm>
#include <cstring>

namespace nb {
namespace {

constexpr int kParameters = 4;
constexpr std::string_view kClosingOk = "OK";

enum ParameterType : int { kNumber = 0x0002, kUserData = 0x0008, kCoding = 0x0010, kTimeStamp = 0x0020 };

struct Parameter {
    int type;
    int length;
    const std::uint8_t* data;
};

// The bytes after the last parameter, as far as they go, could be the two
// bytes and "OK" that close a record.
bool closingSoFar(const std::uint8_t* bytes, int n, int e) {
    for (int k = 0; k < 2; ++k)
        if (e + 3 + k < n && bytes[e + 3 + k] != kClosingOk[k]) return false;
    return true;
}

// Walks the parameters from `p` as far as they stand in the snapshot, at
// most four; how many did, with `p` just past the last.
int walkParameters(const std::uint8_t* bytes, int n, int& p, Parameter (&parameters)[kParameters]) {
    int walked = 0;
    for (auto& parameter : parameters) {
        if (p + 3 > n - 1 || bytes[p] != ',') break;
        const int length = bytes[p + 3];
        if (p + 3 + length > n - 1) break;
        parameter = {(bytes[p + 1] << 8) | bytes[p + 2], length, bytes + p + 4};
        p += 4 + length;
        ++walked;
    }
    return walked;
}

} // namespace

bool IsSmsSender(std::string_view number) {
    return number.size() <= SmsRecord::kMaxNumber &&
           number.find_first_not_of("0123456789*#+") == std::string_view::npos;
}

RecordParse ParseSmsRecord(const std::uint8_t* bytes, int n, SmsRecord& record, RecordEnd end) {
    const bool onLine = end == RecordEnd::Ok;
    // Any length will do once the layout stands: a record with no sender
    // and a short body is shorter than most.
    const auto* bel = n > 0 ? static_cast<const std::uint8_t*>(std::memchr(bytes, 0x07, n)) : nullptr;
    if (!bel) return {};

    // Walk the layout first: only a record that stands complete is judged.
    Parameter parameters[kParameters];
    const int begin = static_cast<int>(bel - bytes);
    int p = begin + 2;
    if (walkParameters(bytes, n, p, parameters) < kParameters) return {};
    const int e = p - 1;
    if (onLine ? e + 6 > n - 1 || !TextAt(bytes, n, e + 3, kClosingOk) : !closingSoFar(bytes, n, e)) return {};
    const int recordEnd = std::min(e + 7, n);
    const auto refused = [&](std::string_view why) { return RecordParse{RecordStatus::Refused, begin, recordEnd, why}; };

    SmsRecord filled;
    for (const auto& [type, length, data] : parameters) {
        switch (type) {
        case kNumber:
            if (!IsSmsSender({reinterpret_cast<const char*>(data), static_cast<std::size_t>(length)}))
                return refused(kUnsupportedSmsParameter);
            std::memset(filled.number, 0, sizeof filled.number);
            std::memcpy(filled.number, data, length);
            break;
        case kUserData:
            std::memset(filled.userData, 0, sizeof filled.userData);
            std::memcpy(filled.userData, data, length);
            filled.dataLength = static_cast<std::uint8_t>(length);
            break;
        case kCoding:
            std::memset(filled.coding, 0, sizeof filled.coding);
            std::memcpy(filled.coding, data, std::min(length, 2));
            break;
        case kTimeStamp:
            std::memset(filled.timeStamp, 0, sizeof filled.timeStamp);
            std::memcpy(filled.timeStamp, data, std::min(length, 12));
            break;
        default:
            return refused(kUnsupportedSmsParameterType);
        }
    }
    record = filled;
    return {RecordStatus::Parsed, begin, recordEnd, {}};
}

void ReadSmsRecordFacts(const std::uint8_t* bytes, int n, SmsRecord& facts) {
    facts = SmsRecord{};
    const auto* bel = n > 0 ? static_cast<const std::uint8_t*>(std::memchr(bytes, 0x07, n)) : nullptr;
    if (!bel) return;
    Parameter parameters[kParameters];
    int p = static_cast<int>(bel - bytes) + 2;
    const int walked = walkParameters(bytes, n, p, parameters);
    for (int k = 0; k < walked; ++k) {
        const auto& [type, length, data] = parameters[k];
        if (type == kNumber && IsSmsSender({reinterpret_cast<const char*>(data), static_cast<std::size_t>(length)}))
            std::memcpy(facts.number, data, length);
        else if (type == kTimeStamp)
            std::memcpy(facts.timeStamp, data, std::min(length, 12));
    }
}

} // namespace nb
