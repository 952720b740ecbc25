// Notices on a private session bus, to a stand-in for the desktop's
// notification service: what reaches it, and a contact's name that could
// pass for markup.
#include "shell/freedesktop_notices.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace nb::test {

class FakeNotificationService final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Notified {
        QString app, icon, summary, body;
        QVariantMap hints;
        int timeout;
    };
    QStringList capabilities;
    std::vector<Notified> notified;

public slots:
    QStringList GetCapabilities() { return capabilities; }
    uint Notify(const QString& app, uint, const QString& icon, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap& hints, int timeout) {
        notified.push_back({app, icon, summary, body, hints, timeout});
        return static_cast<uint>(notified.size());
    }
};

namespace {

class FreedesktopNoticesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) GTEST_SKIP() << "dbus-daemon is not installed";
        ASSERT_TRUE(dir.isValid());
        const QString address = QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("bus"));
        bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                           QStringLiteral("--address=") + address});
        ASSERT_TRUE(bus.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(dir.filePath(QStringLiteral("bus"))); }, 10000));

        serviceBus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("service")));
        ASSERT_TRUE(serviceBus->isConnected()) << serviceBus->lastError().message().toStdString();
        ASSERT_TRUE(serviceBus->registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                               QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(serviceBus->registerService(QStringLiteral("org.freedesktop.Notifications")));
        clientBus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("client")));
        ASSERT_TRUE(clientBus->isConnected());
    }
    void TearDown() override {
        clientBus.reset();
        serviceBus.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("service"));
        bus.kill();
        bus.waitForFinished(5000);
    }

    // The service answers the question about markup in its own time: show
    // until a notice arrives with the body as it is then sent.
    bool Arrives(CFreedesktopNotices& sink, const DesktopNotice& notice, const QString& body) {
        return QTest::qWaitFor(
            [&] {
                sink.Show(notice);
                QTest::qWait(20);
                return !service.notified.empty() && service.notified.back().body == body;
            },
            10000);
    }

    QTemporaryDir dir;
    QProcess bus;
    FakeNotificationService service;
    std::unique_ptr<QDBusConnection> serviceBus, clientBus;
};

const DesktopNotice kMissed{"未接来电", "A&B <公司> (10086)"};

TEST_F(FreedesktopNoticesTest, NoticeReachesTheServiceWithTheProgramsName) {
    service.capabilities = {QStringLiteral("body"), QStringLiteral("body-markup")};
    CFreedesktopNotices sink(*clientBus);
    ASSERT_TRUE(Arrives(sink, kMissed, QStringLiteral("A&amp;B &lt;公司&gt; (10086)")));
    const auto& n = service.notified.back();
    EXPECT_EQ(n.app, QStringLiteral("LUMO NB-3150"));
    EXPECT_EQ(n.icon, QStringLiteral("nb3150"));
    EXPECT_EQ(n.summary, QStringLiteral("未接来电"));
    EXPECT_EQ(n.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("nb3150"));
    EXPECT_EQ(n.timeout, -1);
}

TEST_F(FreedesktopNoticesTest, PlainBodyForAServiceWithoutMarkup) {
    service.capabilities = {QStringLiteral("body")};
    CFreedesktopNotices sink(*clientBus);
    EXPECT_TRUE(Arrives(sink, kMissed, QStringLiteral("A&B <公司> (10086)")));
}

TEST_F(FreedesktopNoticesTest, NoServiceIsNoFailure) {
    serviceBus->unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    CFreedesktopNotices sink(*clientBus);
    sink.Show(kMissed);
    QTest::qWait(100);
    EXPECT_TRUE(service.notified.empty());
}

} // namespace
} // namespace nb::test

#include "freedesktop_notices_test.moc"
