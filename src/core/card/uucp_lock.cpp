#include "core/card/uucp_lock.h"

#include "core/platform/debug.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nb {
namespace {

// Old-style locks hold the PID as a binary int; HDB style as text.
long readLockPid(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    char text[32] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n == static_cast<ssize_t>(sizeof(int))) {
        int binary = 0;
        std::memcpy(&binary, text, sizeof binary);
        if (binary > 0) return binary;
    }
    if (n <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return end == text ? 0 : pid;
}

// A pseudo-terminal's node is made when it is opened, and its number is
// given out again once it closes: a lock older than the node was taken for an
// earlier terminal of that number, by a process since gone whose PID a
// busy machine may already have given to another.
bool olderThanPseudoTerminal(const std::string& file, const std::string& devicePath) {
    if (devicePath.rfind("/dev/pts/", 0) != 0) return false;
    struct stat lock {}, node {};
    if (::stat(file.c_str(), &lock) != 0 || ::stat(devicePath.c_str(), &node) != 0) return false;
    const timespec& made = lock.st_mtim;
    const timespec& opened = node.st_ctim;
    return made.tv_sec < opened.tv_sec || (made.tv_sec == opened.tv_sec && made.tv_nsec < opened.tv_nsec);
}

} // namespace

UucpLock::UucpLock(std::string lockDir) : dir_(std::move(lockDir)) {}

UucpLock::~UucpLock() { Release(); }

std::string UucpLock::LockName(const std::string& devicePath) {
    std::string name = devicePath;
    if (name.rfind("/dev/", 0) == 0) name.erase(0, 5);
    else if (const auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    return "LCK.." + name;
}

int UucpLock::Acquire(const std::string& devicePath) {
    Release();
    const std::string file = dir_ + "/" + LockName(devicePath);
    char text[16];
    std::snprintf(text, sizeof text, "%10ld\n", static_cast<long>(::getpid()));
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            // Others read the pid in it to tell a stale lock: readable
            // whatever umask the program runs under.
            const bool written = ::fchmod(fd, 0644) == 0 && ::write(fd, text, 11) == 11;
            ::close(fd);
            if (!written) {
                ::unlink(file.c_str());
                return 0;  // a folder we cannot write to locks nobody out
            }
            held_ = file;
            return 0;
        }
        if (errno != EEXIST) {
            DebugOut("port: lock folder not writable, no UUCP lock taken");
            return 0;
        }
        switch (clearIfStale(file, devicePath)) {
        case StaleLock::Held: return EBUSY;
        case StaleLock::Removed: break;
        case StaleLock::Stuck:
            // Another user's lock in the sticky folder, left by a process
            // long gone: nobody holds the tty, and only root may clear it.
            DebugOut("port: stale lock " + file + " cannot be removed, no UUCP lock taken");
            return 0;
        }
    }
    return EBUSY;
}

void UucpLock::Release() {
    if (held_.empty()) return;
    ::unlink(held_.c_str());
    held_.clear();
}

UucpLock::StaleLock UucpLock::clearIfStale(const std::string& file, const std::string& devicePath) const {
    const long pid = readLockPid(file);
    const bool pidLives = pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH);
    if (pidLives && !olderThanPseudoTerminal(file, devicePath)) return StaleLock::Held;
    // A file without a PID may be one another dialer has just created and
    // not yet written; only an old one is garbage.
    struct stat st {};
    if (pid == 0 && ::stat(file.c_str(), &st) == 0 && std::time(nullptr) - st.st_mtime < 2) return StaleLock::Held;
    DebugOut("port: removing stale lock " + file);
    if (::unlink(file.c_str()) == 0 || errno == ENOENT) return StaleLock::Removed;
    return errno == EPERM || errno == EACCES ? StaleLock::Stuck : StaleLock::Held;
}

} // namespace nb
