/*
 * Moves bytes between a test and a non-blocking terminal descriptor, with poll doing the waiting.
 * Ask writes a line and then calls Read, and ReadQuiet repeats Read until a whole window brings
 * nothing, so both share its handling of deadline and hang-up. The object owns the descriptor;
 * Close sets it to -1, so the destructor may call it again.
 */
#include "slave_port.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace nb::cardsim::test {

SlavePort::SlavePort(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return;
    termios t{};
    if (tcgetattr(fd_, &t) == 0) {
        // Raw mode turns off echo and the CR and LF translations, which would change the bytes
        // that tests compare.
        cfmakeraw(&t);
        tcsetattr(fd_, TCSANOW, &t);
    }
}

SlavePort::~SlavePort() { Close(); }

void SlavePort::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool SlavePort::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            pollfd p{fd_, POLLOUT, 0};
            ::poll(&p, 1, 100);
            continue;
        }
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string SlavePort::Read(std::size_t n, std::chrono::milliseconds limit) {
    std::string out;
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (out.size() < n) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[512];
        // Never asks for more than is still wanted, so later bytes wait for the next Read: with n
        // = 6 and 4 held, at most 2 are taken.
        ssize_t got = ::read(fd_, buffer, std::min(sizeof buffer, n - out.size()));
        if (got > 0) {
            out.append(buffer, static_cast<std::size_t>(got));
            ++reads_;
        } else if (got == 0 || errno != EAGAIN) {
            break;
        }
    }
    return out;
}

std::string SlavePort::ReadQuiet(std::chrono::milliseconds quiet) {
    std::string out;
    for (;;) {
        std::string more = Read(4096, quiet);
        if (more.empty()) return out;
        out += more;
    }
}

std::string SlavePort::Ask(const std::string& command, std::size_t replyLength) {
    if (!Write(command + "\r\n")) return "(write failed)";
    return Read(replyLength);
}

bool SlavePort::WaitForHangUp(std::chrono::milliseconds limit) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(limit.count())) <= 0) return false;
    if (p.revents & POLLHUP) return true;
    char c;
    ssize_t n = ::read(fd_, &c, 1);
    return n == 0 || (n < 0 && errno == EIO);
}

} // namespace nb::cardsim::test
