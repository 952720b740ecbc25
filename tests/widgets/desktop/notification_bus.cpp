/*
 * Runs a private dbus-daemon in a temporary folder and puts a recording notification service on
 * it. Start launches the daemon, waits for its socket and registers the service over a connection
 * of its own, after which Notify stores the calls that come in. Connect notes each connection name
 * it hands out, so that the destructor can close them before it stops the daemon.
 */
#include "notification_bus.h"

#include <QDBusError>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

namespace nb::test {

uint FakeNotificationService::Notify(const QString& app, uint, const QString& icon, const QString& summary,
                                     const QString& body, const QStringList& actions, const QVariantMap& hints,
                                     int timeout) {
    // The id returned is the entry's position plus one, so the first notice gets 1. The id to
    // replace is ignored: a replacing notice adds an entry too.
    notified.push_back({app, icon, summary, body, actions, hints, timeout});
    return static_cast<uint>(notified.size());
}

NotificationBus::~NotificationBus() {
    serviceBus_.reset();
    // Qt keeps a named connection open after its handles are gone, until it is disconnected by
    // name.
    for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
}

QString NotificationBus::Start(bool* daemonMissing) {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemonMissing) *daemonMissing = daemon.isEmpty();
    if (daemon.isEmpty()) return QStringLiteral("dbus-daemon is not installed");
    if (!dir_.isValid()) return QStringLiteral("no temporary folder");
    const QString socket = dir_.filePath(QStringLiteral("bus"));
    address_ = QStringLiteral("unix:path=") + socket;
    // With --nofork the daemon stays this QProcess's own child, so the destructor's kill reaches
    // it.
    daemon_.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                           QStringLiteral("--address=") + address_});
    if (!daemon_.waitForStarted(10000)) return QStringLiteral("dbus-daemon did not start");
    // A started process may not be listening yet; connecting before the socket exists would fail.
    if (!QTest::qWaitFor([&] { return QFile::exists(socket); }, 10000)) return QStringLiteral("no bus socket");

    serviceBus_ = std::make_unique<QDBusConnection>(Connect(QStringLiteral("notification-service")));
    if (!serviceBus_->isConnected()) return serviceBus_->lastError().message();
    // The object goes up before the name, so a client that sees the name finds the object behind
    // it.
    if (!serviceBus_->registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                     QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) ||
        !serviceBus_->registerService(QStringLiteral("org.freedesktop.Notifications")))
        return QStringLiteral("the service could not be registered");
    return {};
}

QDBusConnection NotificationBus::Connect(const QString& name) {
    names_.push_back(name);
    return QDBusConnection::connectToBus(address_, name);
}

void NotificationBus::UnregisterService() {
    serviceBus_->unregisterService(QStringLiteral("org.freedesktop.Notifications"));
}

} // namespace nb::test
