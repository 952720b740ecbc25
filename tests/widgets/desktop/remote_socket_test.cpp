// The remote over a real single-instance socket: a request reaches the
// desk, its answer reaches the asking program, and whatever is not one
// request of the grammar is hung up on before anything is carried out.
#include "core/remote/command_line.h"
#include "gui/shell/instance_watcher.h"
#include "gui/shell/remote_client.h"

#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <future>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace nb {
namespace {

using namespace std::chrono_literals;

class FakeDesk final : public RemoteDesk {
public:
    void OnRemoteRequest(const RemoteRequest& request, RemoteAnswer answer) override {
        requests.push_back(request);
        answers.push_back(std::move(answer));
        if (reply) answers.back()(*reply);
    }
    std::vector<RemoteRequest> requests;
    std::vector<RemoteAnswer> answers;
    std::optional<RemoteReply> reply;  // answered at once when set
};

// A Unix stream socket bound at `path`, -1 when it cannot be.
int BoundSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::copy(path.begin(), path.end(), address.sun_path);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    close(fd);
    return -1;
}

struct Asked {
    int code;
    std::string out, err;
};

class RemoteSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(watcher.ClaimInstance(), InstanceWatcher::Claim::First) << watcher.errorString().toStdString();
        watcher.SetDesk(&desk);
    }

    std::string Path() const { return dir.filePath(QStringLiteral("instance")).toStdString(); }

    // The asking program blocks; the event loop here goes on meanwhile.
    Asked Ask(const RemoteRequest& request, std::chrono::milliseconds limit = 10s) {
        auto asked = std::async(std::launch::async, [this, request, limit] {
            std::ostringstream out, err;
            const int code = AskRunningCopy(request, Path(), limit, out, err);
            return Asked{code, out.str(), err.str()};
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return asked.wait_for(0s) == std::future_status::ready; }, 30000));
        return asked.get();
    }

    // Raw bytes to the socket; true when the other side hung up unanswered,
    // well before the server gives up waiting for a request (5 s), so the
    // hang-up is the check's and not that timer's.
    bool HungUpOn(const QByteArray& bytes) {
        QLocalSocket client;
        client.connectToServer(QString::fromStdString(Path()));
        if (!client.waitForConnected(5000)) return false;
        client.write(bytes);
        client.flush();
        const bool closed =
            QTest::qWaitFor([&] { return client.state() == QLocalSocket::UnconnectedState; }, 3000);
        return closed && client.readAll().isEmpty();
    }

    QTemporaryDir dir;
    InstanceWatcher watcher{dir.filePath(QStringLiteral("instance"))};
    FakeDesk desk;
};

TEST_F(RemoteSocketTest, RequestReachesTheDeskAndTheAnswerTheAsker) {
    desk.reply = RemoteReply{0, "短信发送成功！"};
    const RemoteRequest send{RemoteVerb::SendSms, "13800138000", "两行\n文字"};
    const Asked asked = Ask(send);
    EXPECT_EQ(asked.code, 0);
    EXPECT_EQ(asked.out, "短信发送成功！\n");
    EXPECT_EQ(asked.err, "");
    ASSERT_EQ(desk.requests.size(), 1u);
    EXPECT_EQ(desk.requests[0], send);

    desk.reply = RemoteReply{1, "设备正忙，请稍后再试"};
    const Asked refused = Ask({RemoteVerb::Dial, "10086", {}});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "设备正忙，请稍后再试\n");
}

TEST_F(RemoteSocketTest, AnswerGivenLaterStillArrives) {
    // The desk keeps the answer, as a send in progress does.
    QTimer::singleShot(300, [this] {
        ASSERT_EQ(desk.answers.size(), 1u);
        desk.answers[0]({0, "card: ready\n"});
    });
    const Asked asked = Ask({RemoteVerb::Status, {}, {}});
    EXPECT_EQ(asked.code, 0);
    EXPECT_EQ(asked.out, "card: ready\n");
}

TEST_F(RemoteSocketTest, AskerGivesUpOnAnAnswerThatNeverComes) {
    const Asked asked = Ask({RemoteVerb::Connect, {}, {}}, 300ms);
    EXPECT_EQ(asked.code, 1);
    EXPECT_NE(asked.err.find("程序没有及时回答"), std::string::npos) << asked.err;
    // The late answer finds the asker gone.
    ASSERT_EQ(desk.answers.size(), 1u);
    QTest::qWait(100);
    desk.answers[0]({0, "已建立连接！"});
    QTest::qWait(100);
}

TEST_F(RemoteSocketTest, NoRunningCopy) {
    // A socket a crashed copy left behind: bound, nobody listening.
    const std::string stale = dir.filePath(QStringLiteral("stale")).toStdString();
    const int fd = BoundSocket(stale);
    ASSERT_GE(fd, 0);
    close(fd);

    for (const std::string& path : {stale, dir.filePath(QStringLiteral("missing")).toStdString(), std::string()}) {
        std::ostringstream out, err;
        EXPECT_EQ(AskRunningCopy({RemoteVerb::Status, {}, {}}, path, 5s, out, err), kRemoteNotRunning) << path;
        EXPECT_EQ(err.str(), "nb3150: 程序没有运行\n");
    }
    EXPECT_TRUE(desk.requests.empty());
}

TEST_F(RemoteSocketTest, AnythingButOneRequestIsHungUpOn) {
    desk.reply = RemoteReply{0, "ok"};
    const QByteArray cases[] = {
        "status\nstatus\n",               // two requests
        "status\nx",                      // a request and more
        "dial 123;reboot\n",              // outside the grammar
        "send-sms 123 line\r\n",          // a raw control character
        QByteArray(kRemoteLineMax + 1, 'x'),  // no line end within the bound
    };
    for (const QByteArray& bytes : cases) EXPECT_TRUE(HungUpOn(bytes)) << bytes.left(40).toStdString();
    QTest::qWait(50);
    EXPECT_TRUE(desk.requests.empty());

    // Without a desk only "show" is taken.
    watcher.SetDesk(nullptr);
    EXPECT_TRUE(HungUpOn("status\n"));
    const Asked asked = Ask({RemoteVerb::Status, {}, {}});
    EXPECT_EQ(asked.code, 1);
    EXPECT_EQ(asked.err, "nb3150: 程序拒绝了请求\n");
}

// A copy killed while it answers: the asker says it ended, not that it refused.
TEST_F(RemoteSocketTest, ACopyThatEndsBeforeItAnswersIsToldAsEnded) {
    const std::string path = dir.filePath(QStringLiteral("ending")).toStdString();
    const int listening = BoundSocket(path);
    ASSERT_GE(listening, 0);
    ASSERT_EQ(listen(listening, 1), 0);
    std::thread copy([listening] {
        const int asker = accept(listening, nullptr, nullptr);
        char request[64];
        (void)!read(asker, request, sizeof request);
        close(listening);  // the process ends: first its listening socket goes, then the asker's
        close(asker);
    });
    std::ostringstream out, err;
    EXPECT_EQ(AskRunningCopy({RemoteVerb::SendSms, "10086", "hi"}, path, 5s, out, err), 1);
    copy.join();
    EXPECT_EQ(err.str(), "nb3150: 程序在回答之前已退出\n");
}

TEST(RemoteCommandLineTest, RequestsOnTheCommandLine) {
    const struct {
        std::vector<std::string> args;
        std::string remote;
        std::vector<std::string> values;
        bool error;
    } cases[] = {
        {{"--status"}, "status", {}, false},
        {{"--send-sms", "10086", "--hi there"}, "send-sms", {"10086", "--hi there"}, false},
        {{"--dial", "*99#"}, "dial", {"*99#"}, false},
        {{"--connect", "--config", "c.ini"}, "connect", {}, false},
        {{"--disconnect"}, "disconnect", {}, false},
        {{"--send-sms", "10086"}, "", {}, true},
        {{"--dial"}, "", {}, true},
        {{"--status", "--connect"}, "", {}, true},
        {{"--status=1"}, "", {}, true},
    };
    for (const auto& c : cases) {
        const CommandLineResult result = ParseCommandLine(c.args);
        EXPECT_EQ(!result.error.empty(), c.error) << c.args[0] << " " << result.error;
        if (c.error) continue;
        EXPECT_EQ(result.options.remote, c.remote);
        EXPECT_EQ(result.options.remoteArgs, c.values);
    }
    const std::string usage = UsageText();
    for (const char* option : {"--status", "--send-sms NUMBER TEXT", "--dial NUMBER", "--connect", "--disconnect"})
        EXPECT_NE(usage.find(std::string("\n  ") + option + "  "), std::string::npos) << option;
}

TEST(RemoteCommandLineTest, BadArgumentsAreRefusedBeforeAsking) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--dial", "12 34"}, "号码"},
        {{"--dial", std::string(33, '1')}, "号码"},
        {{"--send-sms", "abc", "hi"}, "号码"},
        {{"--send-sms", "10086", std::string(141, 'x')}, "短信"},
        {{"--send-sms", "10086", "\xff"}, "短信"},
        {{"--send-sms", "10086", "bell\a"}, "短信"},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(RunRemoteCommand(ParseCommandLine(c.args).options, out, err), 2) << c.args[1];
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    }
    std::ostringstream out, err;
    EXPECT_FALSE(RunRemoteCommand(ParseCommandLine({"--simulate"}).options, out, err));
}

} // namespace
} // namespace nb
