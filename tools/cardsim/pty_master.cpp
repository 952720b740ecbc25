/*
 * Owns the master side of a pseudo-terminal and writes to it with a limit on stalls. Open drops an
 * earlier pair first, and the new slave may have another path, so SlavePath has to be read again
 * afterwards. Close releases the master but leaves the old path in place.
 */
#include "pty_master.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace nb::cardsim {
namespace {

// The slave is opened only to set its modes; they outlast this close because the caller holds the
// master open.
bool makeSlaveRaw(const std::string& path) {
    int slave = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) return false;
    termios t{};
    bool ok = tcgetattr(slave, &t) == 0;
    if (ok) {
        cfmakeraw(&t);
        cfsetispeed(&t, B115200);
        cfsetospeed(&t, B115200);
        t.c_cflag |= CLOCAL | CREAD;
        ok = tcsetattr(slave, TCSANOW, &t) == 0;
    }
    ::close(slave);
    return ok;
}

} // namespace

PtyMaster::~PtyMaster() { Close(); }

bool PtyMaster::Open() {
    Close();
    int fd = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    char name[128];
    // The order matters: the slave has to be granted and unlocked before makeSlaveRaw can open it.
    // Non-blocking mode is what lets Write notice a full buffer.
    if (grantpt(fd) != 0 || unlockpt(fd) != 0 || ptsname_r(fd, name, sizeof name) != 0 || !makeSlaveRaw(name) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    slavePath_ = name;
    return true;
}

void PtyMaster::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool PtyMaster::ClearExclusiveMode(std::string& error) {
    const int slave = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave < 0) {
        error = std::strerror(errno);
        return false;
    }
    const bool cleared = ::ioctl(slave, TIOCNXCL) == 0;
    if (!cleared) error = std::strerror(errno);
    ::close(slave);
    return cleared;
}

std::size_t PtyMaster::Write(std::string_view bytes, std::chrono::milliseconds limit) {
    std::size_t done = 0;
    while (fd_ >= 0 && done < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) break;
        // The buffer is full. The limit applies to each stall, not to the whole call, so a slow
        // reader that keeps taking bytes is never cut off.
        pollfd p{fd_, POLLOUT, 0};
        if (::poll(&p, 1, static_cast<int>(limit.count())) <= 0 || !(p.revents & POLLOUT)) break;
    }
    return done;
}

} // namespace nb::cardsim
