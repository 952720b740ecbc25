#include "core/card/serial_line.h"

#include "core/platform/debug.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace nb {
namespace {

// A write that makes no progress for this long is given up (the card is
// gone or wedged); what was sent so far still counts.
constexpr int kWriteStallMs = 2000;

speed_t speedFor(unsigned baud) {
    switch (baud) {
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 230400: return B230400;
    default: return B115200;
    }
}

// Resolves /dev/nb3150 and similar links so that the lock file names the
// device the way other dialers name it.
std::string devicePathOf(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) return path;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

void setModemLines(int fd, int request) {
    int bits = TIOCM_DTR | (request == TIOCMBIS ? TIOCM_RTS : 0);
    // A pty has no modem lines; that is no reason to refuse it.
    if (::ioctl(fd, request, &bits) != 0 && errno != ENOTTY && errno != EINVAL)
        DebugOut(std::string("port: cannot set modem lines: ") + std::strerror(errno));
}

} // namespace

SerialLine::SerialLine(unsigned baud) : baud_(baud) {}

SerialLine::~SerialLine() { Close(); }

int SerialLine::Open(const std::string& path, Reopening reopening) {
    if (fd_ >= 0) return EBUSY;
    if (reopening == Reopening::SameCard && !identity_.StillLeadsToCard(path)) return ENODEV;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    if (!::isatty(fd)) error = ENOTTY;
    // TIOCEXCL does not stop root, the lock on the node does.
    else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) error = errno == EWOULDBLOCK ? EBUSY : errno;
    else error = lock_.Acquire(devicePathOf(path));
    if (error != 0) {
        ::close(fd);
        return error;
    }
    fd_ = fd;
    ::ioctl(fd_, TIOCEXCL);
    if ((error = configure()) != 0) {
        Close();
        return error;
    }
    ::tcflush(fd_, TCIOFLUSH);
    setModemLines(fd_, TIOCMBIS);
    identity_.Remember(path);
    return 0;
}

int SerialLine::configure() const {
    termios tio {};
    if (::tcgetattr(fd_, &tio) != 0) return errno;
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, speedFor(baud_));
    ::cfsetospeed(&tio, speedFor(baud_));
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0) return errno;
    return 0;
}

void SerialLine::Close() {
    if (fd_ < 0) return;
    setModemLines(fd_, TIOCMBIC);
    ::tcflush(fd_, TCIOFLUSH);
    // The exclusive mode outlives this descriptor while another process
    // holds the tty open (a pty's other side): pppd, run as an ordinary
    // user, and our own reopen would find it busy.
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
    lock_.Release();
}

int SerialLine::ReadChunk(std::uint8_t* dest, bool probe) const {
    int queued = 0;
    if (::ioctl(fd_, FIONREAD, &queued) != 0) queued = 0;
    if (queued <= 0 && !probe) return 0;
    const int want = queued > 0 ? std::min(kMaxChunk, queued) : kMaxChunk;
    for (;;) {
        const ssize_t n = ::read(fd_, dest, static_cast<std::size_t>(want));
        if (n > 0) return static_cast<int>(n);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return 0;
        return -1;  // end of file or EIO: the card or its adapter is gone
    }
}

int SerialLine::WriteAll(const std::uint8_t* bytes, int n, int wakeFd) const {
    int sent = 0;
    while (sent < n) {
        const ssize_t r = ::write(fd_, bytes + sent, static_cast<std::size_t>(n - sent));
        if (r > 0) {
            sent += static_cast<int>(r);
            continue;
        }
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && errno != EAGAIN) return sent == 0 ? -1 : sent;
        pollfd fds[2] = {{fd_, POLLOUT, 0}, {wakeFd, POLLIN, 0}};
        const int ready = ::poll(fds, 2, kWriteStallMs);
        if (ready <= 0 || fds[1].revents != 0 || (fds[0].revents & POLLOUT) == 0) break;
    }
    // A pty cannot drain; that is not a failed write.
    if (sent == n) ::tcdrain(fd_);
    return sent;
}

} // namespace nb
