// Notices on a private session bus, to a stand-in for the desktop's
// notification service: what reaches it, and a contact's name that could
// pass for markup.
#include "private_bus_test.h"
#include "gui/shell/freedesktop_notices.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace nb::test {
namespace {

// Arrives may show the same notice several times, so the tests look at the last one received
// rather than expect exactly one.
class FreedesktopNoticesTest : public PrivateBusTest {
protected:
    // The service answers the question about markup in its own time: show
    // until a notice arrives with the body as it is sent from then on.
    bool Arrives(CFreedesktopNotices& sink, const DesktopNotice& notice, const QString& body) {
        // Each round shows the notice again and runs the event loop for 20 ms, which lets both the
        // service's answer and the notice travel. It gives up after 10 seconds.
        return QTest::qWaitFor(
            [&] {
                sink.Show(notice);
                QTest::qWait(20);
                return !bus.service.notified.empty() && bus.service.notified.back().body == body;
            },
            10000);
    }
};

// The body holds &, < and >, so its escaped and plain forms differ and a test can tell which one
// was sent.
const DesktopNotice kMissed{"未接来电", "A&B <公司> (10086)"};

TEST_F(FreedesktopNoticesTest, NoticeReachesTheServiceWithTheProgramsName) {
    CFreedesktopNotices sink(bus.Connect(QStringLiteral("client")));
    ASSERT_TRUE(Arrives(sink, kMissed, QStringLiteral("A&amp;B &lt;公司&gt; (10086)")));
    const auto& n = bus.service.notified.back();
    EXPECT_EQ(n.app, QStringLiteral("LUMO NB-3150"));
    EXPECT_EQ(n.icon, QStringLiteral("nb3150"));
    EXPECT_EQ(n.summary, QStringLiteral("未接来电"));
    EXPECT_EQ(n.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("nb3150"));
    // With -1 the service decides how long the notice stays.
    EXPECT_EQ(n.timeout, -1);
}

TEST_F(FreedesktopNoticesTest, ActionsAreOfferedAndAChosenOneReachesTheProgram) {
    CFreedesktopNotices sink(bus.Connect(QStringLiteral("client")));
    std::vector<std::pair<DesktopNotice, NoticeAction>> chosen;
    // The handler keeps every call, so an action delivered wrongly shows up in the count below.
    sink.SetActionHandler([&](const DesktopNotice& n, NoticeAction a) { chosen.emplace_back(n, a); });
    const DesktopNotice missed{"未接来电", "10086", NoticeSubject::MissedCall, "10086",
                               {NoticeAction::CallBack, NoticeAction::View}};
    ASSERT_TRUE(Arrives(sink, missed, QStringLiteral("10086")));
    EXPECT_TRUE(sink.Available());
    // This counts on the service numbering its notices from 1 in order: if Arrives had to show
    // three, the last has id 3.
    const auto id = static_cast<uint>(bus.service.notified.size());
    // The list alternates key and label, and View travels under the key "default".
    EXPECT_EQ(bus.service.notified.back().actions,
              QStringList({"call-back", "回拨", "default", "查看"}));
    // Its id comes back in its own time.
    QTest::qWait(100);

    // Two actions are chosen on the same id, so the first choice must not make the program forget
    // the notice.
    bus.service.Invoke(id, QStringLiteral("call-back"));
    bus.service.Invoke(id, QStringLiteral("default"));
    bus.service.Invoke(id, QStringLiteral("reply"));  // not one of its actions
    bus.service.Invoke(id + 7, QStringLiteral("default"));  // no notice of ours
    ASSERT_TRUE(QTest::qWaitFor([&] { return chosen.size() >= 2; }, 5000));
    // The wait above ends as soon as two have come; this one gives a wrong third time to arrive
    // before the exact count.
    QTest::qWait(100);
    ASSERT_EQ(chosen.size(), 2u);
    // The handler gets the whole notice back, with the number to call in it, and not just an id.
    EXPECT_EQ(chosen[0].first, missed);
    EXPECT_EQ(chosen[0].second, NoticeAction::CallBack);
    EXPECT_EQ(chosen[1].second, NoticeAction::View);

    // A notice the desktop has closed takes no more actions.
    emit bus.service.NotificationClosed(id, 2);
    // The closing has to cross the bus before the next action is tried.
    QTest::qWait(100);
    bus.service.Invoke(id, QStringLiteral("default"));
    QTest::qWait(100);
    EXPECT_EQ(chosen.size(), 2u);
}

TEST_F(FreedesktopNoticesTest, PlainBodyForAServiceWithoutMarkup) {
    // Set before the sink is made, so that whenever it asks, the answer has no markup in it. The
    // body must then go out as it is, since such a service would show "&amp;" literally.
    bus.service.capabilities = {QStringLiteral("body")};
    CFreedesktopNotices sink(bus.Connect(QStringLiteral("client")));
    EXPECT_TRUE(Arrives(sink, kMissed, QStringLiteral("A&B <公司> (10086)")));
}

TEST_F(FreedesktopNoticesTest, NoServiceIsNoFailure) {
    // The service leaves the bus before the client connects, so the sink never sees it there.
    bus.UnregisterService();
    CFreedesktopNotices sink(bus.Connect(QStringLiteral("client")));
    sink.Show(kMissed);
    QTest::qWait(100);
    EXPECT_TRUE(bus.service.notified.empty());
    // The sink learns of the missing service only when events are processed, so this is waited for
    // and not checked once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sink.Available(); }, 5000)) << "the window comes forward instead";
}

TEST_F(FreedesktopNoticesTest, TheSessionBusIsReachedWithoutWaitingAndTheWindowStandsInUntilThen) {
    // The address must be in the environment before DesktopNotices looks for the session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    const std::unique_ptr<DesktopNoticeSink> sink = DesktopNotices();
    ASSERT_TRUE(sink);
    // No event has been processed since the sink was made, so it cannot have an answer yet.
    EXPECT_FALSE(sink->Available()) << "made before the bus has answered";
    sink->Show(kMissed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink->Available(); }, 10000));
    // The notice shown too early is dropped, not kept for later: the sink is available by now and
    // still nothing has arrived.
    EXPECT_TRUE(bus.service.notified.empty()) << "nothing shown while it stood aside";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            sink->Show(kMissed);
            QTest::qWait(20);
            return !bus.service.notified.empty();
        },
        10000));
}

// A bus that takes the connection and never answers (a hung daemon).
TEST(FreedesktopNoticesHungBus, StartUpDoesNotWaitForIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray path = QDir(dir.path()).filePath(QStringLiteral("bus")).toUtf8();
    // The socket listens but nothing ever accepts. The kernel completes a connection from the
    // backlog on its own, so connecting succeeds and then no reply comes.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.constData());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path);
    QElapsedTimer clock;
    clock.start();
    const std::unique_ptr<DesktopNoticeSink> sink = DesktopNotices();
    ASSERT_TRUE(sink);
    sink->Show(kMissed);
    // Runs the event loop, so an attempt to connect that blocks there would count in the time
    // below too.
    QTest::qWait(200);
    EXPECT_FALSE(sink->Available()) << "the window stands in for a bus that does not answer";
    // The wait above takes about 200 ms of this. The limit leaves room for a slow machine and is
    // still far below the 25 seconds of a blocking call.
    EXPECT_LT(clock.elapsed(), 5000) << "libdbus waits 25 s for a bus that does not answer";
    ::close(listener);
}

} // namespace
} // namespace nb::test
