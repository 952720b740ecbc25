#pragma once
// One message as read from the card.
#include <cstdint>

namespace nb {

struct SmsRecord {
    // Carriers send senders longer than the 13 characters a phone shows
    // ("+86..." and service numbers); a length byte allows bodies up to 255.
    static constexpr int kMaxNumber = 32;
    static constexpr int kMaxUserData = 255;

    std::uint8_t dataLength = 0;          // user-data bytes received
    char number[kMaxNumber + 1] = {};     // sender, zero-filled
    std::uint8_t coding[2] = {};          // [1] is the coding character
    char timeStamp[13] = {};              // YYYYMMDDhhmm, zero-filled
    std::uint8_t userData[kMaxUserData] = {};
};

} // namespace nb
