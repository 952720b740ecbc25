#pragma once
// A session bus of the test's own (dbus-daemon in a temporary folder) with a
// stand-in for the desktop's notification service on it, which keeps every
// notice it is sent.
#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace nb::test {

class FakeNotificationService final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Notified {
        QString app, icon, summary, body;
        QStringList actions;  // key, label, key, label...
        QVariantMap hints;
        int timeout;
    };
    QStringList capabilities{QStringLiteral("body"), QStringLiteral("body-markup")};
    std::vector<Notified> notified;

    // The user picks the action `key` of the notice `id` (1 for the first).
    void Invoke(uint id, const QString& key) { emit ActionInvoked(id, key); }

signals:
    void ActionInvoked(uint id, const QString& key);
    void NotificationClosed(uint id, uint reason);

public slots:
    QStringList GetCapabilities() { return capabilities; }
    uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int timeout);
};

class NotificationBus {
public:
    NotificationBus() = default;
    ~NotificationBus();
    NotificationBus(const NotificationBus&) = delete;
    NotificationBus& operator=(const NotificationBus&) = delete;

    // Empty when the bus is up and the service registered, else why not;
    // `daemonMissing` tells a machine without dbus-daemon.
    QString Start(bool* daemonMissing = nullptr);
    QString address() const { return address_; }
    // Another connection to the bus, for the code under test.
    QDBusConnection Connect(const QString& name);
    void UnregisterService();

    FakeNotificationService service;

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
    std::unique_ptr<QDBusConnection> serviceBus_;
    QStringList names_;
};

} // namespace nb::test
