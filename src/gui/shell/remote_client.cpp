/*
 * Carries a command-line request to the copy of the program that is already running and turns the
 * answer into output and an exit code. RunRemoteCommand checks the arguments and finds the socket;
 * AskRunningCopy then connects, checks who owns the other end, writes the request and reads until
 * that end closes. The reply has no length in front, so the close is what marks it complete. One
 * deadline covers the whole wait for it.
 */
#include "gui/shell/remote_client.h"

#include "core/platform/translate.h"
#include "gui/shell/instance_watcher.h"
#include "core/remote/local_socket.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nb {
namespace {

using namespace std::chrono_literals;

constexpr int kRefused = 1;
constexpr int kBadUsage = 2;

// A send may wait on the card for minutes; a connect on the user's answer
// to the low-signal question and on the carrier.
std::chrono::milliseconds LimitFor(RemoteVerb verb) {
    switch (verb) {
    case RemoteVerb::SendSms:
    case RemoteVerb::Connect: return 5min;
    case RemoteVerb::Disconnect: return 2min;
    default: return 20s;
    }
}

bool Connect(int fd, const std::string& path) {
    sockaddr_un address{};
    return SocketAddress(path, address) &&
           connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

// send() may take only part of the bytes: if 60 of 100 go out, `done` is 60 and the next round
// offers the remaining 40. MSG_NOSIGNAL makes a peer that has hung up show as an error here;
// otherwise SIGPIPE would end the process.
bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

enum class Received { Closed, TooLong, TimedOut, Failed };

// Everything until the other side closes, at most kRemoteReplyMax bytes.
Received ReadToEnd(int fd, std::chrono::milliseconds limit, std::string& bytes) {
    // Fixed once for the whole reply, so an answer that trickles in cannot stretch the wait: each
    // round polls only for what is left.
    const auto end = std::chrono::steady_clock::now() + limit;
    char chunk[512];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        // The cast drops fractions, so less than a millisecond left counts as time over.
        if (left.count() <= 0) return Received::TimedOut;
        pollfd wait{fd, POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return Received::Failed;
        // Back to the top, where the deadline check reports the timeout.
        if (ready == 0) continue;
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Received::Failed;
        if (n == 0) return Received::Closed;
        bytes.append(chunk, static_cast<std::size_t>(n));
        // Checked after the append, so a reply of exactly kRemoteReplyMax bytes still passes, and
        // the buffer can exceed that by at most one chunk.
        if (bytes.size() > kRemoteReplyMax) return Received::TooLong;
    }
}

// Whether a copy still takes connections at `path`.
bool SomeoneListens(const std::string& path) {
    // A fresh connection is needed, since the closed one cannot tell a refusal from an exit. It is
    // dropped again on return.
    const UniqueFd probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    return probe.get() >= 0 && Connect(probe.get(), path);
}

int Fail(std::ostream& err, const std::string& text, int code) {
    err << "nb3150: " << text << "\n";
    return code;
}

} // namespace

int AskRunningCopy(const RemoteRequest& request, const std::string& socketPath, std::chrono::milliseconds limit,
                   std::ostream& out, std::ostream& err) {
    const UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0 || !Connect(socket.get(), socketPath))
        return Fail(err, Tr("RemoteClient", "程序没有运行"), kRemoteNotRunning);
    // Comes before the write, so that a message's number and text are not handed to a process of
    // another user.
    if (!PeerIsThisUser(socket.get()))
        return Fail(err, Tr("RemoteClient", "正在运行的程序不属于当前用户"), kRemoteNotRunning);
    if (!WriteAll(socket.get(), FormatRequest(request)))
        return Fail(err, Tr("RemoteClient", "请求没有送到正在运行的程序"), kRefused);

    std::string bytes;
    switch (ReadToEnd(socket.get(), limit, bytes)) {
    case Received::Closed: break;
    case Received::TimedOut: return Fail(err, Tr("RemoteClient", "程序没有及时回答"), kRefused);
    case Received::TooLong:
    case Received::Failed: return Fail(err, Tr("RemoteClient", "程序的回答无法读取"), kRefused);
    }
    // An empty reply is sorted out before parsing, so that the user hears whether the program
    // refused or ended.
    if (bytes.empty()) {
        // A copy that hangs up without a word refused; one that has gone meanwhile ended.
        if (!SomeoneListens(socketPath)) return Fail(err, Tr("RemoteClient", "程序在回答之前已退出"), kRefused);
        return Fail(err, Tr("RemoteClient", "程序拒绝了请求"), kRefused);
    }
    const std::optional<RemoteReply> reply = ParseReply(bytes);
    if (!reply) return Fail(err, Tr("RemoteClient", "程序的回答无法读取"), kRefused);
    (reply->code == 0 ? out : err) << reply->text;
    // The running copy's own code is passed on: 0 is success, and its text went to `out`; with any
    // other code the text went to `err`.
    return reply->code;
}

std::optional<int> RunRemoteCommand(const CommandLine& options, std::ostream& out, std::ostream& err) {
    // No value means the command line held no request, which differs from 0, a request that
    // succeeded.
    if (options.remote.empty()) return std::nullopt;
    const std::optional<RemoteVerb> verb = RemoteVerbNamed(options.remote);
    if (!verb) return Fail(err, "unknown request", kBadUsage);
    RemoteRequest request{*verb, {}, {}};
    // The first argument is the number and the second the text; one that is absent stays empty and
    // is not checked. A bad one ends here, before any socket is opened.
    if (!options.remoteArgs.empty()) {
        request.number = options.remoteArgs[0];
        if (!IsRemoteNumber(request.number))
            return Fail(err, Tr("RemoteClient", "号码只能由 0-9 * # + 组成，最多32位"), kBadUsage);
    }
    if (options.remoteArgs.size() > 1) {
        request.text = options.remoteArgs[1];
        if (!IsRemoteText(request.text))
            return Fail(err, Tr("RemoteClient", "短信内容应为1到140个字符"), kBadUsage);
    }
    QString wrongFolder;
    // An empty path is the failure sign, and `wrongFolder` then supplies the folder for the error
    // text.
    const QByteArray path = InstanceSocketPath(&wrongFolder).toLocal8Bit();
    if (path.isEmpty()) return Fail(err, WrongSocketFolderText(wrongFolder), kRefused);
    return AskRunningCopy(request, path.toStdString(), LimitFor(*verb), out, err);
}

} // namespace nb
