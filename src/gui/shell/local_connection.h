#pragma once
// One accepted connection of the single-instance socket, served on the
// window's thread: a socket notifier says when bytes or the hang-up arrive.
#include "core/remote/local_socket.h"

#include <QByteArray>
#include <QObject>
#include <functional>
#include <string_view>

class QSocketNotifier;

namespace nb {

class LocalConnection final : public QObject {
public:
    // Takes `fd`, a non-blocking connected socket.
    LocalConnection(int fd, QObject* parent);

    // Called whenever something arrived; `Fill` then tells what.
    void OnReadable(std::function<void()> handler) { onReadable_ = std::move(handler); }
    // Appends what has arrived to `Received`, up to `limit` bytes in all;
    // false when the peer has hung up after it (or the socket failed).
    bool Fill(qsizetype limit);
    QByteArray& Received() { return received_; }

    // Writes `bytes` as far as the socket takes them now (an answer is far
    // smaller than its buffer), hangs up and is deleted later.
    void Reply(std::string_view bytes);
    // Hangs up unanswered and is deleted later.
    void Abort();

private:
    UniqueFd fd_;
    QSocketNotifier* notifier_;
    QByteArray received_;
    std::function<void()> onReadable_;
};

} // namespace nb
