/*
 * Reads and answers one accepted socket without blocking the window's thread. The notifier calls
 * the handler, which collects bytes through Fill and ends the connection with Reply or Abort; both
 * close the descriptor, so neither may be followed by further use.
 */
#include "gui/shell/local_connection.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <sys/socket.h>

namespace nb {

LocalConnection::LocalConnection(int fd, QObject* parent)
    : QObject(parent)
    , fd_(fd)
    , notifier_(new QSocketNotifier(fd, QSocketNotifier::Read, this))
{
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        if (onReadable_) onReadable_();
    });
}

bool LocalConnection::Fill(qsizetype limit)
{
    while (received_.size() < limit) {
        char chunk[512];
        const std::size_t want = std::min<std::size_t>(sizeof chunk, static_cast<std::size_t>(limit - received_.size()));
        const ssize_t n = recv(fd_.get(), chunk, want, 0);
        if (n > 0) {
            received_.append(chunk, n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // An empty socket means the peer is still there; 0 bytes means it hung up.
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return true;
}

void LocalConnection::Reply(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    Abort();
}

void LocalConnection::Abort()
{
    // Disabled before its descriptor closes; deletion waits because the notifier's own handler may
    // be running.
    notifier_->setEnabled(false);
    fd_.Reset();
    deleteLater();
}

} // namespace nb
