#pragma once
// One copy per user: the first copy listens on a local socket named after
// the event "1234567890abc" and the user id; a later copy connects, asks it
// to show its window and ends. The same socket carries the command-line
// requests of remote_command.h, from this user only.
#include "core/platform/window_message.h"
#include "core/remote/local_socket.h"
#include "gui/shell/remote_server.h"

#include <QObject>
#include <QString>
#include <string>

class QSocketNotifier;

namespace nb {

inline constexpr const char* kInstanceEventName = "1234567890abc";

// The socket's full path: in $XDG_RUNTIME_DIR, else in a 0700 folder of our
// own under /tmp. Empty when no safe folder exists; `wrongFolder` then names
// the folder that stands in the way (another owner or a wider mode).
QString InstanceSocketPath(QString* wrongFolder = nullptr);

// What the user is told when that folder is wrong: without it a second copy
// could not be refused.
std::string WrongSocketFolderText(const QString& folder);

class InstanceWatcher final : public QObject {
public:
    enum class Claim { First, Second, Failed };

    explicit InstanceWatcher(QString socketPath);
    ~InstanceWatcher() override;

    // Becomes the first copy, or wakes the running one (Second). A socket
    // left by a crashed run is removed first.
    Claim ClaimInstance();

    // Starts delivering "show" requests to `mainWindow`; posts one
    // UM_SHOW_MAIN at once, as the first copy always gets one.
    void Start(HWND mainWindow);
    // Who carries out the other requests; until then they are refused.
    void SetDesk(RemoteDesk* desk) { remote_.SetDesk(desk); }
    void Stop();

    QString errorString() const { return error_; }

private:
    bool Listen();
    bool WakeRunningCopy();
    void OnNewConnection();

    QString socketPath_;
    QString error_;
    UniqueFd listener_;
    // Parent of the listener's notifier and of every open connection.
    QObject* served_ = nullptr;
    CRemoteServer remote_;
};

} // namespace nb
