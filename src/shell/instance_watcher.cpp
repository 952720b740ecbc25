/*
 * Lets one copy of the program run per user by means of a local socket. InstanceSocketPath picks a
 * private folder, ClaimInstance listens there or hands a request to the copy already listening,
 * and Start names the window that requests go to. Later connections arrive in OnNewConnection,
 * which checks the peer's user before the remote side serves them.
 */
#include "shell/instance_watcher.h"

#include "platform/translate.h"
#include "shell/messages.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nb {
namespace {

constexpr int kWaitMs = 3000;

bool PeerIsSameUser(qintptr descriptor)
{
    ucred peer{};
    socklen_t length = sizeof peer;
    if (getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0)
        return false;
    return length == sizeof peer && peer.uid == getuid();
}

// A folder only this user can enter; anything else there could be a trap.
bool IsPrivateFolder(const QByteArray& path)
{
    struct stat info {};
    // lstat does not follow links, so a symlink to a folder fails the directory test. Mode 0700
    // passes; 0755 leaves 055 under the mask and fails.
    return lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

} // namespace

QString InstanceSocketPath(QString* wrongFolder)
{
    const QString name = QStringLiteral("%1-%2").arg(QLatin1String(kInstanceEventName)).arg(getuid());
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && IsPrivateFolder(runtime))
        return QDir(QString::fromLocal8Bit(runtime)).filePath(name);

    const QByteArray fallback = QByteArrayLiteral("/tmp/nb3150-") + QByteArray::number(getuid());
    // The result is not needed: the folder may exist from an earlier run, and the check that
    // follows judges whatever is there.
    mkdir(fallback.constData(), 0700);
    if (IsPrivateFolder(fallback))
        return QDir(QString::fromLocal8Bit(fallback)).filePath(name);
    if (wrongFolder)
        *wrongFolder = QString::fromLocal8Bit(fallback);
    // An empty path makes ClaimInstance fail, and wrongFolder, when given, names the folder to
    // report.
    return {};
}

std::string WrongSocketFolderText(const QString& folder)
{
    return WithArg(Tr("InstanceWatcher", "文件夹 %1 不属于当前用户，或者其他用户也能进入。"
                                         "程序无法保证只运行一份，因此不能启动。"
                                         "请删除这个文件夹（或者设置 XDG_RUNTIME_DIR）后再启动程序。"),
                   folder.toStdString());
}

InstanceWatcher::InstanceWatcher(QString socketPath)
    : socketPath_(std::move(socketPath))
{
}

InstanceWatcher::~InstanceWatcher()
{
    Stop();
}

InstanceWatcher::Claim InstanceWatcher::ClaimInstance()
{
    if (socketPath_.isEmpty()) {
        error_ = QStringLiteral("no folder for the instance socket");
        return Claim::Failed;
    }
    server_ = new QLocalServer(this);
    // No access options: with them the socket is made elsewhere and renamed
    // into place, which silently replaces a running copy's socket. The
    // private folder and the peer check keep other users out.
    connect(server_, &QLocalServer::newConnection, this, [this] { OnNewConnection(); });
    if (server_->listen(socketPath_))
        return Claim::First;

    if (server_->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalSocket running;
        running.connectToServer(socketPath_);
        // The waiting calls block for up to three seconds each and need no running event loop.
        if (running.waitForConnected(kWaitMs)) {
            if (!PeerIsSameUser(running.socketDescriptor())) {
                error_ = QStringLiteral("the instance socket belongs to another user");
                return Claim::Failed;
            }
            // A default request is sent to the running copy; the wait lets the bytes leave before
            // the socket closes.
            running.write(FormatRequest(RemoteRequest{}).c_str());
            running.waitForBytesWritten(kWaitMs);
            running.disconnectFromServer();
            return Claim::Second;
        }
        // Nobody answers: the socket is what a crashed run left behind.
        QLocalServer::removeServer(socketPath_);
        // This second try runs only after nobody answered, so a live copy's socket is not removed
        // by the line above.
        if (server_->listen(socketPath_))
            return Claim::First;
    }
    // The text is copied before the server that holds it is deleted.
    error_ = server_->errorString();
    delete server_;
    server_ = nullptr;
    return Claim::Failed;
}

void InstanceWatcher::Start(HWND mainWindow)
{
    // The window is set before the message is posted, so requests have a target by the time it is
    // shown.
    remote_.SetMainWindow(mainWindow);
    PostMessage(mainWindow, UM_SHOW_MAIN);
}

void InstanceWatcher::Stop()
{
    // The remote side lets go of window and desk before the connections close. A second call, as
    // from the destructor, does no harm because server_ is null by then.
    remote_.SetMainWindow(kNoWindow);
    remote_.SetDesk(nullptr);
    delete server_;  // closes the connections and removes the socket file
    server_ = nullptr;
}

void InstanceWatcher::OnNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Connected before the check, so that a refused socket is also freed when abort
        // disconnects it.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsSameUser(socket->socketDescriptor())) {
            socket->abort();
            continue;
        }
        remote_.Serve(socket);
    }
}

} // namespace nb
