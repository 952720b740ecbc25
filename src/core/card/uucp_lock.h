#pragma once
// The UUCP lock file that dialers (pppd, minicom) agree on: LCK..<tty> in
// the lock folder, holding the owner's PID as ten ASCII characters and a
// newline. A lock whose owner is dead is stale and removed; one we may not
// remove (another user's) holds nobody out.
#include <string>

namespace nb {

class UucpLock {
public:
    explicit UucpLock(std::string lockDir = "/var/lock");
    ~UucpLock();
    UucpLock(const UucpLock&) = delete;
    UucpLock& operator=(const UucpLock&) = delete;

    // 0 when the tty is ours (or the folder cannot be written, or a stale
    // lock in it cannot be removed, so nobody can lock through it), EBUSY
    // while a live process holds it.
    int Acquire(const std::string& devicePath);
    void Release();

    // "LCK..ttyS0" for /dev/ttyS0, "LCK..pts_3" for /dev/pts/3.
    static std::string LockName(const std::string& devicePath);

private:
    enum class StaleLock { Held, Removed, Stuck };
    StaleLock clearIfStale(const std::string& file, const std::string& devicePath) const;

    std::string dir_;
    std::string held_;  // path of the file we created, empty when none
};

} // namespace nb
