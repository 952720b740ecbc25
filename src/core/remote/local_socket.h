#pragma once
// The pieces of a Unix stream socket both ends of the single-instance
// socket share: an owned descriptor, the address of a path and the check
// that the other end is this user.
#include <string>
#include <sys/un.h>

namespace nb {

class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int get() const { return fd_; }
    void Reset(int fd = -1);

private:
    int fd_;
};

// False when `path` is empty or too long for a socket address.
bool SocketAddress(const std::string& path, sockaddr_un& address);

bool PeerIsThisUser(int fd);

} // namespace nb
