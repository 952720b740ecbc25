/*
 * Checks that one copy of the program holds a local socket and that later copies wake it instead
 * of starting. ClaimInstance decides between first and second; after Start, the first copy posts
 * UM_SHOW_MAIN to the window it was given, once for itself and once for each valid request. The
 * tests count these messages in a RecordingWindow, so the start-up message has to be waited for
 * before anything else is measured. The last test covers where the socket is placed.
 */
#include "recording_window.h"
#include "gui/shell/instance_watcher.h"
#include "core/messages.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace nb {
namespace {

class InstanceWatcherTest : public ::testing::Test {
protected:
    // Each test has its own temporary folder, so tests neither meet each other's sockets nor that
    // of a running program.
    QString SocketPath() const { return dir.filePath(QStringLiteral("instance")); }

    QTemporaryDir dir;
    test::RecordingWindow main;
};

const test::Received kShowMain{UM_SHOW_MAIN, 0, 0};

TEST_F(InstanceWatcherTest, SecondCopyWakesTheFirst)
{
    InstanceWatcher first(SocketPath());
    ASSERT_EQ(first.ClaimInstance(), InstanceWatcher::Claim::First) << first.errorString().toStdString();
    first.Start(main.handle());
    ASSERT_TRUE(main.WaitFor(1));
    EXPECT_EQ(main.received.back(), kShowMain) << "the first copy is shown once at start-up";

    {
        // The second copy is destroyed before the third one claims. Its end must leave the first
        // copy's socket in place.
        InstanceWatcher second(SocketPath());
        EXPECT_EQ(second.ClaimInstance(), InstanceWatcher::Claim::Second);
    }
    ASSERT_TRUE(main.WaitFor(2));
    EXPECT_EQ(main.received.back(), kShowMain);

    InstanceWatcher third(SocketPath());
    EXPECT_EQ(third.ClaimInstance(), InstanceWatcher::Claim::Second);
    ASSERT_TRUE(main.WaitFor(3));
    // Waiting a little longer lets a surplus message arrive before the exact count is taken.
    test::RecordingWindow::Settle();
    EXPECT_EQ(main.received.size(), 3u);
}

TEST_F(InstanceWatcherTest, AnythingButTheRequestIsClosedUnanswered)
{
    InstanceWatcher first(SocketPath());
    ASSERT_EQ(first.ClaimInstance(), InstanceWatcher::Claim::First);
    first.Start(main.handle());
    ASSERT_TRUE(main.WaitFor(1));

    // The cases are a wrong word, a text that merely begins like the request, binary data and a
    // long run without a line end. The binary one needs its length given, as its first byte is
    // zero and would end the string at once.
    for (const QByteArray& garbage : {QByteArray("hello\n"), QByteArray("showshow\n"),
                                      QByteArray("\x00\xff\x10", 3), QByteArray(4096, 'x')}) {
        QLocalSocket client;
        client.connectToServer(SocketPath());
        ASSERT_TRUE(client.waitForConnected(5000));
        client.write(garbage);
        client.flush();
        // The wait keeps the event loop turning, without which the client would not notice that
        // the other side hung up.
        EXPECT_TRUE(QTest::qWaitFor([&] { return client.state() == QLocalSocket::UnconnectedState; }, 10000))
            << "the watcher hangs up on " << garbage.left(16).toHex().toStdString();
    }
    test::RecordingWindow::Settle();
    EXPECT_EQ(main.received.size(), 1u);
}

TEST_F(InstanceWatcherTest, RequestInPiecesIsUnderstood)
{
    InstanceWatcher first(SocketPath());
    ASSERT_EQ(first.ClaimInstance(), InstanceWatcher::Claim::First);
    first.Start(main.handle());
    ASSERT_TRUE(main.WaitFor(1));

    QLocalSocket client;
    client.connectToServer(SocketPath());
    ASSERT_TRUE(client.waitForConnected(5000));
    client.write("sh");
    client.flush();
    // The pause lets "sh" travel alone; written back to back, both pieces could arrive as one and
    // the test would prove nothing.
    test::RecordingWindow::Settle();
    client.write("ow\n");
    client.flush();
    ASSERT_TRUE(main.WaitFor(2));
    EXPECT_EQ(main.received.back(), kShowMain);
}

TEST_F(InstanceWatcherTest, SocketLeftByACrashIsReplaced)
{
    // A bound but never listening socket is what a killed copy leaves behind.
    const QByteArray path = QFile::encodeName(SocketPath());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less leaves room for the closing zero, which the zeroed address already supplies.
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Closing the descriptor does not remove the file that bind made, so the path exists but
    // nobody answers there.
    close(fd);
    ASSERT_TRUE(QFileInfo::exists(SocketPath()));

    InstanceWatcher first(SocketPath());
    ASSERT_EQ(first.ClaimInstance(), InstanceWatcher::Claim::First) << first.errorString().toStdString();
    first.Start(main.handle());
    InstanceWatcher second(SocketPath());
    EXPECT_EQ(second.ClaimInstance(), InstanceWatcher::Claim::Second);
    // One message from Start and one from the second copy show that the replaced socket really
    // takes requests.
    ASSERT_TRUE(main.WaitFor(2));
}

TEST_F(InstanceWatcherTest, StoppingRemovesTheSocket)
{
    {
        InstanceWatcher first(SocketPath());
        ASSERT_EQ(first.ClaimInstance(), InstanceWatcher::Claim::First);
        first.Start(main.handle());
    }
    // The watcher's destructor has run by now and must have taken the file with it, so the next
    // claim starts from a free path.
    EXPECT_FALSE(QFileInfo::exists(SocketPath()));
    InstanceWatcher next(SocketPath());
    EXPECT_EQ(next.ClaimInstance(), InstanceWatcher::Claim::First);
}

TEST(InstanceSocketPathTest, PrivateRuntimeFolderOrOurOwnUnderTmp)
{
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const QString name = QStringLiteral("1234567890abc-%1").arg(getuid());

    QTemporaryDir runtime;
    // Owner rights only; this is the state in which the runtime folder is accepted.
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    EXPECT_EQ(InstanceSocketPath(), runtime.path() + QLatin1Char('/') + name);

    // A runtime folder others can enter is not used.
    QFile::setPermissions(runtime.path(), QFile::permissions(runtime.path()) | QFile::ExeOther | QFile::ReadOther);
    const QString fallback = InstanceSocketPath();
    // For user id 1000 the folder is /tmp/nb3150-1000 and the file in it 1234567890abc-1000.
    EXPECT_EQ(fallback, QStringLiteral("/tmp/nb3150-%1/%2").arg(getuid()).arg(name));
    // Qt's permission flags use hex digits, not octal ones: 0x0070 covers the group and 0x0007 the
    // others.
    EXPECT_EQ(QFile::permissions(QFileInfo(fallback).path()) & 0x0077, 0) << "no group or other rights";

    // A null value means the variable was not set, so it is removed rather than left behind empty.
    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
}

} // namespace
} // namespace nb
