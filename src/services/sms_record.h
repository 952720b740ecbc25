#pragma once
// One message as read from the card.
#include <cstdint>

namespace nb {

struct SmsRecord {
    static constexpr int kMaxNumber = 13;
    static constexpr int kMaxUserData = 152;

    std::uint8_t dataLength = 0;          // user-data bytes received
    char number[kMaxNumber + 1] = {};     // sender, zero-filled
    std::uint8_t coding[2] = {};          // [1] is the coding character
    char timeStamp[13] = {};              // YYYYMMDDhhmm, zero-filled
    std::uint8_t userData[kMaxUserData] = {};
};

} // namespace nb
