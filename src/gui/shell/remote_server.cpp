#include "gui/shell/remote_server.h"

#include "gui/shell/local_connection.h"
#include "core/messages.h"

#include <QPointer>
#include <QTimer>
#include <QVariant>

namespace nb {
namespace {

constexpr int kRequestTimeoutMs = 5000;
// Set on a connection once its request line is in.
const char* const kRequestRead = "nbRequestRead";

bool RequestRead(const LocalConnection* connection) { return connection->property(kRequestRead).toBool(); }

} // namespace

void CRemoteServer::Serve(LocalConnection* connection)
{
    QTimer::singleShot(kRequestTimeoutMs, connection, [connection] {
        if (!RequestRead(connection)) connection->Abort();
    });
    connection->OnReadable([this, connection] { OnReadable(connection); });
    OnReadable(connection);
}

void CRemoteServer::OnReadable(LocalConnection* connection)
{
    if (RequestRead(connection)) {
        // The request is in; anything after it (or the asker leaving) ends it.
        connection->Abort();
        return;
    }
    // What came before a hang-up still counts, as a second copy's "show".
    const bool open = connection->Fill(static_cast<qsizetype>(kRemoteLineMax) + 1);
    QByteArray& received = connection->Received();
    const qsizetype end = received.indexOf('\n');
    if (end < 0) {
        if (!open || received.size() > static_cast<qsizetype>(kRemoteLineMax)) connection->Abort();
        return;  // the rest is still on its way
    }
    if (received.size() > end + 1) {
        connection->Abort();
        return;
    }
    connection->setProperty(kRequestRead, true);
    const std::optional<RemoteRequest> request = ParseRequest(std::string_view(received.constData(), received.size()));
    received.clear();
    if (request && request->verb == RemoteVerb::Show) PostMessage(mainWindow_, UM_SHOW_MAIN);
    else if (request) Carry(*request, connection);
    if (!request || request->verb == RemoteVerb::Show || !open) connection->Abort();
}

void CRemoteServer::Carry(const RemoteRequest& request, LocalConnection* connection)
{
    QPointer<LocalConnection> peer(connection);
    RemoteAnswer answer = [peer](const RemoteReply& reply) {
        if (peer) peer->Reply(FormatReply(reply));  // else the asker has gone
    };
    // Not from inside the socket's notice: a request may run a modal step
    // (the dial prompt) for minutes.
    QMetaObject::invokeMethod(
        this, [this, request, peer, answer = std::move(answer)] {
            if (desk_) desk_->OnRemoteRequest(request, answer);
            else if (peer) peer->Abort();
        },
        Qt::QueuedConnection);
}

} // namespace nb
