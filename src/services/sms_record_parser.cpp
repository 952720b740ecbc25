/*
 * Finds one complete record in the received bytes and turns it into an SmsRecord. A first pass
 * checks the layout and notes where each parameter lies; a second judges and copies them.
 * Incomplete input returns NotYet, so the caller can try again with more bytes.
 */
#include "services/sms_record_parser.h"

#include "services/byte_scan.h"

#include <algorithm>
#include <cstring>

namespace nb {
namespace {

constexpr int kParameters = 4;
constexpr int kMinRecord = 42;

enum ParameterType : int { kNumber = 0x0002, kUserData = 0x0008, kCoding = 0x0010, kTimeStamp = 0x0020 };

struct Parameter {
    int type;
    int length;
    const std::uint8_t* data;
};

RecordParse refused(std::string_view why) { return {RecordStatus::Refused, 0, why}; }

} // namespace

RecordParse ParseSmsRecord(const std::uint8_t* bytes, int n, SmsRecord& record) {
    if (n < kMinRecord) return {};
    // The search covers n - 41 bytes, so a full minimum record still fits behind the BEL: with n =
    // 50, the first 9 bytes.
    const std::uint8_t* bel = static_cast<const std::uint8_t*>(std::memchr(bytes, 0x07, n - (kMinRecord - 1)));
    if (!bel) return {};

    // Walk the layout first: only a record that stands complete is judged.
    Parameter parameters[kParameters];
    int p = static_cast<int>(bel - bytes) + 2;
    for (auto& parameter : parameters) {
        if (p + 3 > n - 1 || bytes[p] != ',') return {};
        // High byte first: 0x00 0x08 gives 0x0008, the user data.
        parameter.type = (bytes[p + 1] << 8) | bytes[p + 2];
        parameter.length = bytes[p + 3];
        if (p + 3 + parameter.length > n - 1) return {};
        parameter.data = bytes + p + 4;
        p += 4 + parameter.length;
    }
    // e is the last parameter's last byte. With BEL at 0 and 18 data bytes in all, p is 36 and e
    // is 35; "OK" stands at 38 and the answer ends at 42, the minimum length.
    const int e = p - 1;
    if (e + 6 > n - 1 || !TextAt(bytes, n, e + 3, "OK")) return {};

    // Filled apart from the output, so a refusal halfway leaves the caller's record as it was. If
    // a type comes twice, the later one wins.
    SmsRecord filled;
    for (const auto& [type, length, data] : parameters) {
        switch (type) {
        case kNumber:
            // At most 13 characters go into 14 bytes, so a closing zero remains.
            if (length > SmsRecord::kMaxNumber) return refused(kUnsupportedSmsParameter);
            std::memset(filled.number, 0, sizeof filled.number);
            std::memcpy(filled.number, data, length);
            break;
        case kUserData:
            if (length > SmsRecord::kMaxUserData) return refused(kUnsupportedSmsParameter);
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
    return {RecordStatus::Parsed, e + 7, {}};
}

} // namespace nb
