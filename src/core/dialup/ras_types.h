#pragma once
// The remote-access vocabulary of the dial-up page: connection handles,
// connection states and result codes, numbered as the desktop's dial-up
// service numbers them so that the page's tables read the same.
#include <cstdint>
#include <string>

namespace nb {

using HRASCONN = std::uint64_t;
inline constexpr HRASCONN kNoConnection = 0;

enum RasConnState : int {
    RASCS_PortOpened = 1,
    RASCS_DeviceConnected = 3,
    RASCS_Authenticate = 5,
    RASCS_AuthNotify = 6,
    RASCS_Authenticated = 14,
    RASCS_Connected = 0x2000,
    RASCS_Disconnected = 0x2001,
};

// Result codes of the phone-book and connection operations; the dial's own
// error codes are in dial_errors.h.
inline constexpr int kRasOk = 0;
inline constexpr int kRasInvalidHandle = 6;
inline constexpr int kRasInvalidParameter = 87;
inline constexpr int kRasInvalidName = 123;
inline constexpr int kRasEntryExists = 183;
inline constexpr int kRasCannotWritePhoneBook = 605;
inline constexpr int kRasEntryNotFound = 623;

// What a dial uses: the entry, and the number and account for this call.
struct RasDialParams {
    std::string entryName;
    std::string phoneNumber;  // empty: the entry's local number
    std::string userName;
    std::string password;
};

// One active connection, as the connection list shows it.
struct RasConnection {
    HRASCONN handle = kNoConnection;
    std::string entryName;
    std::string deviceName;
};

} // namespace nb
