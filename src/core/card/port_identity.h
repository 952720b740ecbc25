#pragma once
// Which tty a port path leads to, so that a port opened again is the card's
// and no other program's. A link (the udev rule's, or one a test or the
// simulated card keeps) is followed afresh each time: its owner points it at
// the card and takes it away with the card. A pseudo-terminal named directly
// is the card only while that very pseudo-terminal lives: once its master
// has closed, its number goes to the next one opened anywhere on the system.
// Any other tty comes back under its name with its device.
#include <ctime>
#include <string>
#include <sys/types.h>

namespace nb {

struct PortIdentity {
    bool viaLink = false;
    bool pseudoTerminal = false;
    dev_t device = 0;
    timespec made{};  // the node's change time: a new pseudo-terminal has its own
};

// What `path` leads to now; false when it leads to no character device.
bool IdentifyPort(const std::string& path, PortIdentity& identity);

// True when the port `now` may be taken for the card that was `first`.
bool SameCard(const PortIdentity& first, const PortIdentity& now);

// The card a line last opened.
class CardIdentity {
public:
    void Remember(const std::string& path);
    // True when `path` leads to the card remembered; looked at before the
    // port is opened, so that a stranger's tty is never touched.
    bool StillLeadsToCard(const std::string& path) const;

private:
    bool known_ = false;
    PortIdentity card_;
};

} // namespace nb
