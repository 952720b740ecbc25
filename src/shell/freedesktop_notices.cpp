/*
 * Sends desktop notices over the session bus to the freedesktop notification service. The
 * constructor asks for the service's capabilities without waiting, and the answer decides whether
 * Show escapes the body. DesktopNotices is the way in and gives null when no bus can be reached.
 */
#include "shell/freedesktop_notices.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFileInfo>
#include <QVariantMap>

namespace nb {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

QDBusMessage Call(const QString& method) { return QDBusMessage::createMethodCall(kService, kPath, kService, method); }

QString q(const std::string& s) { return QString::fromStdString(s); }

bool SessionBusExists() {
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo(QDir(runtime).filePath(QStringLiteral("bus"))).exists();
}

} // namespace

CFreedesktopNotices::CFreedesktopNotices(const QDBusConnection& bus) : bus_(bus) {
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(Call(QStringLiteral("GetCapabilities"))), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<QStringList> reply = *w;
        // An error reply leaves the flag as it was.
        if (!reply.isError()) bodyMarkup_ = reply.value().contains(QStringLiteral("body-markup"));
        w->deleteLater();
    });
}

void CFreedesktopNotices::Show(const DesktopNotice& notice) {
    // A server that reads markup would take a less-than sign in a caller's name for a tag, so the
    // body is escaped for it; others would show the escapes literally.
    const QString body = bodyMarkup_ ? q(notice.body).toHtmlEscaped() : q(notice.body);
    QDBusMessage call = Call(QStringLiteral("Notify"));
    // Order and types must match the Notify signature: 0u replaces no earlier notice, and -1
    // leaves the display time to the server.
    call << QStringLiteral("LUMO NB-3150") << 0u << QStringLiteral("nb3150") << q(notice.title) << body
         << QStringList() << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("nb3150")}} << -1;
    bus_.send(call);
}

std::unique_ptr<DesktopNoticeSink> DesktopNotices() {
    // Looks for signs of a bus first, so that without them no connection is tried.
    if (!SessionBusExists()) return nullptr;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return nullptr;
    return std::make_unique<CFreedesktopNotices>(bus);
}

} // namespace nb
