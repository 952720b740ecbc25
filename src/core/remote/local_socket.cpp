/*
 * Closes owned descriptors, fills in Unix socket addresses and asks the kernel which user holds
 * the other end.
 */
#include "core/remote/local_socket.h"

#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace nb {

void UniqueFd::Reset(int fd)
{
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
}

bool SocketAddress(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    // A length equal to the array is refused too: the last byte must stay zero to end the path.
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

bool PeerIsThisUser(int fd)
{
    ucred peer{};
    socklen_t length = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && length == sizeof peer
        && peer.uid == getuid();
}

} // namespace nb
