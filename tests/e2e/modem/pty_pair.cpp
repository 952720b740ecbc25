/*
 * Plays the card's end of a serial line through the master of a pseudo-terminal. The constructor
 * prepares the master and notes the slave's path, Say and Hear move raw bytes, and Unplug hangs
 * up. A failed set-up leaves the descriptor at -1, which ok() reports.
 */
#include "pty_pair.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace nb::test {

PtyPair::PtyPair() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) return;
    char name[128];
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 || ::ptsname_r(master_, name, sizeof name) != 0) {
        ::close(master_);
        master_ = -1;
        return;
    }
    slavePath_ = name;
    // Raw on the master side too, so bytes cross unchanged.
    termios tio {};
    ::tcgetattr(master_, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(master_, TCSANOW, &tio);
}

PtyPair::~PtyPair() { Unplug(); }

void PtyPair::Say(const std::string& bytes) const {
    std::size_t off = 0;
    while (off < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + off, bytes.size() - off);
        if (n < 0 && errno == EINTR) continue;
        // Any other error drops the rest, including a full line on a non-blocking master.
        if (n <= 0) return;
        off += static_cast<std::size_t>(n);
    }
}

std::string PtyPair::Hear(std::size_t expected, std::chrono::milliseconds limit) const {
    std::string heard;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (heard.size() < expected) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{master_, POLLIN, 0};
        // Timeouts and interrupted polls both go back to the deadline check.
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char chunk[256];
        const ssize_t n = ::read(master_, chunk, sizeof chunk);
        if (n <= 0) break;
        heard.append(chunk, static_cast<std::size_t>(n));
    }
    return heard;
}

void PtyPair::Unplug() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
}

// Useful only for comparing two counts: the entries "." and ".." and the descriptor of the listing
// itself are included, so three open descriptors give 6.
int OpenFdCount() {
    DIR* dir = ::opendir("/proc/self/fd");
    if (dir == nullptr) return -1;
    int count = 0;
    while (::readdir(dir) != nullptr) ++count;
    ::closedir(dir);
    return count;
}

} // namespace nb::test
