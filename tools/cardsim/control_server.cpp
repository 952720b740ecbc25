/*
 * Accepts clients on a Unix stream socket and answers each line they send with the line the
 * handler returns. Open claims the path and starts listening; Serve then polls the stop
 * descriptor, the listening socket and the clients in one loop. Everything runs on the thread that
 * calls Serve, so handler calls follow one another, and a slow one holds up the other clients and
 * the stop.
 */
#include "control_server.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace nb::cardsim {
namespace {

constexpr std::size_t kMaxLine = 64 * 1024;
constexpr std::size_t kMaxClients = 16;

bool socketAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    // The path must leave room for its closing zero, which the copy below includes.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// A socket file nobody listens on is left over from a run that died.
bool isStale(const sockaddr_un& address) {
    int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return false;
    // Only a refused connection counts as stale. Any other failure reads as "in use", so in doubt
    // the file is kept.
    bool refused = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
                   errno == ECONNREFUSED;
    ::close(probe);
    return refused;
}

void sendAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE. On an error or a send
        // timeout the rest of the text is dropped.
        ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

ControlServer::~ControlServer() {
    for (Client& c : clients_) ::close(c.fd);
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        ::unlink(path_.c_str());
    }
}

bool ControlServer::Open(const std::string& path, std::string& error) {
    sockaddr_un address;
    if (!socketAddress(path, address)) {
        error = path + ": path too long for a socket";
        return false;
    }
    struct stat st {};
    // lstat does not follow a symbolic link, so a link at this path counts as "not a socket" and
    // is refused.
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode) || !isStale(address)) {
            error = path + " is in use or not a socket; not replaced";
            return false;
        }
        ::unlink(path.c_str());
    }
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // The umask belongs to the whole process, so it is changed only around bind.
    mode_t old = ::umask(0177);  // the socket file is created 0600
    bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::umask(old);
    if (!bound || ::listen(fd, 8) != 0) {
        // Read errno before close and unlink, which may change it.
        error = path + ": " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        if (bound) ::unlink(path.c_str());
        return false;
    }
    // Set only on success, so the destructor cannot remove a file that this server did not create.
    path_ = path;
    listenFd_ = fd;
    return true;
}

void ControlServer::Serve(int stopFd, const Handler& handler) {
    for (;;) {
        // Rebuilt each round so that fds[i] belongs to clients_[i - 2].
        std::vector<pollfd> fds = {{stopFd, POLLIN, 0}, {listenFd_, POLLIN, 0}};
        for (const Client& c : clients_) fds.push_back({c.fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents) return;
        if (fds[1].revents & POLLIN) accept();
        // Clients accepted just now are not in `fds` yet; they are served next round.
        for (std::size_t i = fds.size(); i-- > 2;) {
            if (!fds[i].revents) continue;
            if (!serveClient(clients_[i - 2], handler)) {
                ::close(clients_[i - 2].fd);
                // The loop runs backwards, so erasing shifts only clients already served or just
                // accepted, and the lower indexes still match `fds`.
                clients_.erase(clients_.begin() + static_cast<std::ptrdiff_t>(i - 2));
            }
        }
    }
}

void ControlServer::accept() {
    // The client's socket stays blocking, which the send timeout below depends on; reads happen
    // only after poll has reported the client.
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    if (clients_.size() >= kMaxClients) {
        sendAll(fd, "ERROR too many control connections\n");
        ::close(fd);
        return;
    }
    timeval limit{2, 0};  // a client that stops reading its answers cannot hold the card up
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    clients_.push_back({fd, {}});
}

bool ControlServer::serveClient(Client& c, const Handler& handler) {
    char buffer[4096];
    ssize_t n = ::read(c.fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    if (n <= 0) return false;
    // One read may bring part of a line or several lines, so the bytes are collected and every
    // complete line is answered in order.
    c.pending.append(buffer, static_cast<std::size_t>(n));
    std::size_t end;
    while ((end = c.pending.find('\n')) != std::string::npos) {
        std::string line = c.pending.substr(0, end);
        c.pending.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        sendAll(c.fd, handler(line) + "\n");
    }
    // Only an unfinished line is left here. The client is dropped, because the rest of that line
    // would otherwise be taken for a new command.
    if (c.pending.size() > kMaxLine) {
        sendAll(c.fd, "ERROR line too long\n");
        return false;
    }
    return true;
}

} // namespace nb::cardsim
