#include "shell/remote_server.h"

#include "shell/messages.h"

#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QVariant>

namespace nb {
namespace {

constexpr int kRequestTimeoutMs = 5000;
// Set on a connection once its request line is in.
const char* const kRequestRead = "nbRequestRead";

bool RequestRead(const QLocalSocket* socket) { return socket->property(kRequestRead).toBool(); }

} // namespace

void CRemoteServer::Serve(QLocalSocket* socket)
{
    QTimer::singleShot(kRequestTimeoutMs, socket, [socket] {
        if (!RequestRead(socket)) socket->abort();
    });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
    OnReadyRead(socket);
}

void CRemoteServer::OnReadyRead(QLocalSocket* socket)
{
    if (RequestRead(socket)) {
        // The request is in; anything after it is one too many.
        socket->abort();
        return;
    }
    const QByteArray received = socket->peek(static_cast<qint64>(kRemoteLineMax) + 1);
    const qsizetype end = received.indexOf('\n');
    if (end < 0) {
        if (received.size() > static_cast<qsizetype>(kRemoteLineMax)) socket->abort();
        return;  // the rest is still on its way
    }
    if (socket->bytesAvailable() > end + 1) {
        socket->abort();
        return;
    }
    socket->setProperty(kRequestRead, true);
    const QByteArray line = socket->read(end + 1);
    const std::optional<RemoteRequest> request = ParseRequest(std::string_view(line.constData(), line.size()));
    if (!request) {
        socket->abort();
        return;
    }
    if (request->verb == RemoteVerb::Show) {
        PostMessage(mainWindow_, UM_SHOW_MAIN);
        socket->abort();
        return;
    }
    Carry(*request, socket);
}

void CRemoteServer::Carry(const RemoteRequest& request, QLocalSocket* socket)
{
    QPointer<QLocalSocket> peer(socket);
    RemoteAnswer answer = [peer](const RemoteReply& reply) {
        if (!peer) return;  // the asker has gone
        const std::string bytes = FormatReply(reply);
        peer->write(bytes.data(), static_cast<qint64>(bytes.size()));
        peer->flush();  // the program may be ending
        peer->disconnectFromServer();
    };
    // Not from inside the socket's signal: a request may run a modal step
    // (the dial prompt) for minutes.
    QMetaObject::invokeMethod(
        this, [this, request, peer, answer = std::move(answer)] {
            if (desk_) desk_->OnRemoteRequest(request, answer);
            else if (peer) peer->abort();
        },
        Qt::QueuedConnection);
}

} // namespace nb
