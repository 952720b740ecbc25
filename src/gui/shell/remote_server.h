#pragma once
// The running copy's side of the remote: reads the one request line of a
// connection the instance watcher has let in, hands it on and writes the
// answer back. A line that is too long, arrives too slowly, is followed by
// more or is no request of the grammar is closed unanswered.
#include "core/platform/window_message.h"
#include "core/remote/remote_command.h"

#include <QObject>

namespace nb {

class LocalConnection;

class CRemoteServer final : public QObject {
public:
    // "show" posts UM_SHOW_MAIN to `mainWindow`; everything else goes to
    // `desk`, refused while there is none.
    void SetMainWindow(HWND mainWindow) { mainWindow_ = mainWindow; }
    void SetDesk(RemoteDesk* desk) { desk_ = desk; }

    // `connection` is a peer already known to be this user.
    void Serve(LocalConnection* connection);

private:
    void OnReadable(LocalConnection* connection);
    void Carry(const RemoteRequest& request, LocalConnection* connection);

    HWND mainWindow_ = kNoWindow;
    RemoteDesk* desk_ = nullptr;
};

} // namespace nb
