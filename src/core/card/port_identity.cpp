/*
 * Decides whether a path still leads to the tty it led to before: IdentifyPort looks at the node,
 * Remember keeps that look, and StillLeadsToCard compares it with a new one through SameCard.
 */
#include "core/card/port_identity.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace nb {
namespace {

// The kernel's majors of Unix 98 pseudo-terminal slaves.
constexpr unsigned kFirstPtyMajor = 136;
constexpr unsigned kLastPtyMajor = 143;

} // namespace

bool IdentifyPort(const std::string& path, PortIdentity& identity) {
    struct stat named {};
    struct stat node {};
    // lstat sees the link itself and stat what it leads to, so both are needed.
    if (::lstat(path.c_str(), &named) != 0 || ::stat(path.c_str(), &node) != 0 || !S_ISCHR(node.st_mode))
        return false;
    identity.viaLink = S_ISLNK(named.st_mode);
    const unsigned major = ::major(node.st_rdev);
    identity.pseudoTerminal = major >= kFirstPtyMajor && major <= kLastPtyMajor;
    identity.device = node.st_rdev;
    identity.made = node.st_ctim;
    return true;
}

bool SameCard(const PortIdentity& first, const PortIdentity& now) {
    // Only a pseudo-terminal named directly has to match in number and change time.
    if (now.viaLink || !now.pseudoTerminal) return true;
    return first.pseudoTerminal && now.device == first.device && now.made.tv_sec == first.made.tv_sec &&
           now.made.tv_nsec == first.made.tv_nsec;
}

// A failed look leaves known_ false, and StillLeadsToCard then refuses.
void CardIdentity::Remember(const std::string& path) { known_ = IdentifyPort(path, card_); }

bool CardIdentity::StillLeadsToCard(const std::string& path) const {
    PortIdentity now;
    return known_ && IdentifyPort(path, now) && SameCard(card_, now);
}

} // namespace nb
