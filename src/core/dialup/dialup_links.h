#pragma once
// What the dial-up windows take from the running program besides its
// settings: the remote-access service, the card's port and where it is,
// and the account password, fetched only when a dial needs it (it answers
// at once or later on the window thread, empty when none is stored).
#include <functional>
#include <string>

namespace nb {

class CModemPort;
class CRemoteAccess;

struct DialupLinks {
    CRemoteAccess* ras = nullptr;
    CModemPort* port = nullptr;
    // The card's port as last found (it may be found again while running).
    std::function<std::string()> portPath;
    using PasswordDone = std::function<void(std::string password)>;
    std::function<void(PasswordDone)> password;
    // Set for a simulated link (--simulate): where its stand-in pppd keeps
    // the interface's byte counters. Empty for a real one, read from /sys.
    std::string simulatedLinkRoot;
};

} // namespace nb
