#include "gui/shell/instance_watcher.h"

#include "core/platform/translate.h"
#include "gui/shell/local_connection.h"
#include "core/messages.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nb {
namespace {

constexpr int kWaitMs = 3000;
constexpr int kBacklog = 50;

// A folder only this user can enter; anything else there could be a trap.
bool IsPrivateFolder(const QByteArray& path)
{
    struct stat info {};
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
    mkdir(fallback.constData(), 0700);
    if (IsPrivateFolder(fallback))
        return QDir(QString::fromLocal8Bit(fallback)).filePath(name);
    if (wrongFolder)
        *wrongFolder = QString::fromLocal8Bit(fallback);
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
    if (Listen()) return Claim::First;
    if (errno != EADDRINUSE) return Claim::Failed;
    error_.clear();
    if (WakeRunningCopy()) return Claim::Second;
    if (!error_.isEmpty()) return Claim::Failed;
    // Nobody answers: the socket is what a crashed run left behind.
    unlink(QFile::encodeName(socketPath_).constData());
    return Listen() ? Claim::First : Claim::Failed;
}

bool InstanceWatcher::Listen()
{
    sockaddr_un address{};
    if (!SocketAddress(QFile::encodeName(socketPath_).toStdString(), address)) {
        error_ = QStringLiteral("the instance socket's path is too long");
        errno = ENAMETOOLONG;
        return false;
    }
    // Made in place: a socket bound elsewhere and renamed here would
    // silently replace a running copy's. The private folder and the peer
    // check keep other users out.
    listener_.Reset(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (listener_.get() < 0 || bind(listener_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || listen(listener_.get(), kBacklog) != 0) {
        const int failure = errno;
        listener_.Reset();
        error_ = QString::fromLocal8Bit(std::strerror(failure));
        errno = failure;
        return false;
    }
    error_.clear();
    served_ = new QObject(this);
    auto* notifier = new QSocketNotifier(listener_.get(), QSocketNotifier::Read, served_);
    connect(notifier, &QSocketNotifier::activated, this, [this] { OnNewConnection(); });
    return true;
}

// True when a copy of this user answered and was asked to show itself;
// false with error_ set when the socket is another user's, false with no
// error when nobody listens.
bool InstanceWatcher::WakeRunningCopy()
{
    sockaddr_un address{};
    SocketAddress(QFile::encodeName(socketPath_).toStdString(), address);
    const UniqueFd running(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // A copy too busy to take the connection counts as none.
    const timeval limit{kWaitMs / 1000, 0};
    setsockopt(running.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (running.get() < 0 || ::connect(running.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return false;
    if (!PeerIsThisUser(running.get())) {
        error_ = QStringLiteral("the instance socket belongs to another user");
        return false;
    }
    const std::string request = FormatRequest(RemoteRequest{});
    send(running.get(), request.data(), request.size(), MSG_NOSIGNAL);
    return true;
}

void InstanceWatcher::Start(HWND mainWindow)
{
    remote_.SetMainWindow(mainWindow);
    PostMessage(mainWindow, UM_SHOW_MAIN);
}

void InstanceWatcher::Stop()
{
    remote_.SetMainWindow(kNoWindow);
    remote_.SetDesk(nullptr);
    if (listener_.get() < 0) return;
    delete served_;  // the notifier first, then the connections
    served_ = nullptr;
    listener_.Reset();
    unlink(QFile::encodeName(socketPath_).constData());
}

void InstanceWatcher::OnNewConnection()
{
    for (;;) {
        const int fd = accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // nothing more waiting
        }
        auto* connection = new LocalConnection(fd, served_);
        if (!PeerIsThisUser(fd)) {
            connection->Abort();
            continue;
        }
        remote_.Serve(connection);
    }
}

} // namespace nb
