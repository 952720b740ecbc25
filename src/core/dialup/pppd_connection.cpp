#include "core/dialup/pppd_connection.h"

#include "core/dialup/dial_errors.h"
#include "core/dialup/pppd_log_parser.h"
#include "core/dialup/private_file.h"
#include "core/dialup/process_info.h"
#include "core/dialup/ras_types.h"
#include "core/platform/debug.h"
#include "core/messages.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace nb {
namespace {

using namespace std::chrono_literals;

constexpr auto kWatchStep = 100ms;
// After SIGKILL a process that still does not end (stuck in the kernel) is
// given up on, so that nothing waits for it for ever.
constexpr auto kGiveUpAfterKill = 5s;
constexpr std::size_t kMaxLogLine = 4096;

class SpawnSetup {
public:
    explicit SpawnSetup(int logFd) {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, logFd, 1);
        posix_spawn_file_actions_adddup2(&actions, logFd, 2);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
        posix_spawnattr_init(&attr);
        sigset_t none, defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        for (int s : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGCHLD}) sigaddset(&defaults, s);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        // Its own process group: a connection outlives a crash of the
        // program, as a dial-up connection does, and the next run hangs it up.
        posix_spawnattr_setpgroup(&attr, 0);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
};

std::pair<std::string, std::string> splitPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

} // namespace

CPppdConnection::CPppdConnection(ConnectionRecord record, CConnectionList& list, bool child)
    : record_(std::move(record)), list_(list), child_(child) {}

int CPppdConnection::Launch(const PppdLaunch& launch, CConnectionList& list,
                            std::shared_ptr<CPppdConnection>& out) {
    std::shared_ptr<CPppdConnection> c(new CPppdConnection(launch.record, list, true));
    c->scratchFile_ = launch.scratchFile;
    c->notify_ = launch.notify;
    c->killBound_ = launch.killBound;
    c->setupError_ = launch.setupError;
    c->setupRefused_ = launch.setupRefused;
    if (launch.setup.empty()) {
        if (const int r = c->spawnPppd(launch.argv); r != 0) return r;
        c->watcher_ = std::thread([raw = c.get()] {
            raw->recordPppd();
            raw->watch();
        });
    } else {
        // The setup may wait for the user to authenticate: never on the caller's thread.
        c->watcher_ = std::thread([raw = c.get(), setup = launch.setup, argv = launch.argv]() mutable {
            raw->setUpThenWatch(std::move(setup), std::move(argv));
        });
    }
    out = std::move(c);
    return 0;
}

int CPppdConnection::spawnPppd(const std::vector<std::string>& argv) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return kDialPppdNotStarted;
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    int spawned;
    {
        SpawnSetup setup(pipeFds[1]);
        spawned = ::posix_spawn(&pid, args[0], &setup.actions, &setup.attr, args.data(), environ);
    }
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return DialErrorForSpawnFailure(spawned);
    }
    {
        std::lock_guard g(lock_);
        record_.pid = pid;
        ProcessStartTime(pid, record_.startTime);
    }
    logFd_ = pipeFds[0];
    return 0;
}

void CPppdConnection::recordPppd() {
    // On the watcher: the record's write waits for the disk, the dial does not.
    if (!list_.Add(Record())) DebugOut("dial-up: could not record the pppd connection; a later run will not find it");
}

int CPppdConnection::runSetup(const std::vector<std::string>& setup) {
    std::vector<char*> args;
    for (const auto& a : setup) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        DebugOut("dial-up: cannot start " + setup.front());
        return setupError_;
    }
    int status = 0;
    bool asked = false;
    while (::waitpid(pid, &status, WNOHANG) != pid) {
        if (HangUpRequested() && !asked) {
            ::kill(pid, SIGTERM);
            asked = true;
        }
        std::this_thread::sleep_for(kWatchStep);
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return 0;
    DebugOut("dial-up: " + setup.front() + " ended with wait status " + std::to_string(status));
    const bool refused = WIFEXITED(status) && (WEXITSTATUS(status) == 126 || WEXITSTATUS(status) == 127);
    return refused ? setupRefused_ : setupError_;
}

void CPppdConnection::setUpThenWatch(std::vector<std::string> setup, std::vector<std::string> argv) {
    int error = runSetup(setup);
    if (error == 0 && !HangUpRequested()) error = spawnPppd(argv);
    if (error == 0) recordPppd();
    if (error != 0 || HangUpRequested()) {
        finish(error);
        return;
    }
    watch();
}

std::shared_ptr<CPppdConnection> CPppdConnection::Adopt(const ConnectionRecord& record, CConnectionList& list,
                                                        std::chrono::milliseconds killBound) {
    std::shared_ptr<CPppdConnection> c(new CPppdConnection(record, list, false));
    c->state_ = RASCS_Connected;
    c->killBound_ = killBound;
    c->watcher_ = std::thread([raw = c.get()] { raw->watch(); });
    return c;
}

CPppdConnection::~CPppdConnection() {
    HangUp();
    if (watcher_.joinable()) watcher_.join();
    if (logFd_ >= 0) ::close(logFd_);
}

ConnectionRecord CPppdConnection::Record() const {
    std::lock_guard g(lock_);
    return record_;
}

int CPppdConnection::State() const {
    std::lock_guard g(lock_);
    return state_;
}

int CPppdConnection::Error() const {
    std::lock_guard g(lock_);
    return error_;
}

bool CPppdConnection::Ended() const {
    std::lock_guard g(lock_);
    return ended_;
}

bool CPppdConnection::HangUpRequested() const {
    std::lock_guard g(lock_);
    return hangUp_;
}

std::string CPppdConnection::InterfaceName() const {
    std::lock_guard g(lock_);
    return interface_;
}

void CPppdConnection::HangUp() {
    std::lock_guard g(lock_);
    if (hangUp_ || ended_) {
        hangUp_ = true;
        return;
    }
    hangUp_ = true;
    killAt_ = std::chrono::steady_clock::now() + killBound_;
    signalLocked(SIGTERM);
}

void CPppdConnection::signalLocked(int sig) {
    // A child is reaped only under this lock, so its pid cannot have been
    // reused; a process of an earlier run is checked again first.
    if (record_.pid <= 0) return;  // pppd has not been started (yet)
    if (child_ || IsRecordedPppd(record_)) ::kill(record_.pid, sig);
}

void CPppdConnection::post(int state, int error) const {
    if (notify_ != kNoWindow) PostMessage(notify_, RasDialEventMessage(), static_cast<WPARAM>(state), error);
}

void CPppdConnection::watch() {
    std::string partial;
    for (;;) {
        if (logFd_ >= 0) readLog(partial);
        else std::this_thread::sleep_for(kWatchStep);
        int waitStatus = 0;
        if (endedNow(waitStatus)) {
            // What pppd said last (why it failed) comes before its end.
            if (logFd_ >= 0) {
                ::fcntl(logFd_, F_SETFL, O_NONBLOCK);
                readLog(partial);
            }
            finish(child_ ? DialErrorForWaitStatus(waitStatus) : kDialExitBase + 5);
            return;
        }
        std::lock_guard g(lock_);
        const auto now = std::chrono::steady_clock::now();
        if (hangUp_ && !killed_ && now >= killAt_) {
            DebugOut("dial-up: pppd did not end on SIGTERM; sending SIGKILL");
            signalLocked(SIGKILL);
            killed_ = true;
        } else if (killed_ && now >= killAt_ + kGiveUpAfterKill) {
            DebugOut("dial-up: pppd does not end even on SIGKILL; giving up on it");
            ended_ = true;
            state_ = RASCS_Disconnected;
            return;
        }
    }
}

void CPppdConnection::readLog(std::string& partial) {
    for (;;) {
        pollfd p{logFd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(kWatchStep.count())) <= 0) return;
        char buf[512];
        const ssize_t n = ::read(logFd_, buf, sizeof buf);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
        if (n <= 0) {
            // pppd and its connect script have closed the log.
            ::close(logFd_);
            logFd_ = -1;
            if (!partial.empty()) handleLine(partial);
            partial.clear();
            return;
        }
        partial.append(buf, static_cast<std::size_t>(n));
        for (std::size_t nl; (nl = partial.find('\n')) != std::string::npos;) {
            handleLine(std::string_view(partial).substr(0, nl));
            partial.erase(0, nl + 1);
        }
        if (partial.size() > kMaxLogLine) partial.clear();
        if (!(p.revents & POLLIN)) return;
    }
}

void CPppdConnection::handleLine(std::string_view line) {
    DebugOut("pppd: " + std::string(line));
    const PppdLogEvent e = ParsePppdLogLine(line);
    int report = 0;
    {
        std::lock_guard g(lock_);
        if (!e.interfaceName.empty()) interface_ = e.interfaceName;
        if (e.state != 0 && !hangUp_ && !ended_ && state_ != RASCS_Connected) {
            state_ = e.state;
            report = e.state;
        }
    }
    if (report) post(report, 0);
}

bool CPppdConnection::endedNow(int& waitStatus) {
    std::lock_guard g(lock_);
    if (child_) return ::waitpid(record_.pid, &waitStatus, WNOHANG) == record_.pid;
    // A process of an earlier run cannot be reaped here; it has ended once
    // /proc no longer shows it as that pppd.
    waitStatus = 0;
    return !IsRecordedPppd(record_);
}

void CPppdConnection::finish(int error) {
    int report = -1;
    pid_t pid = 0;
    {
        std::lock_guard g(lock_);
        error_ = error;
        if (state_ != RASCS_Connected && !hangUp_) report = state_;
        state_ = RASCS_Disconnected;
        ended_ = true;
        pid = record_.pid;
    }
    DebugOut("dial-up: pppd ended: " + DialErrorText(error));
    if (pid > 0) list_.Remove(pid);
    if (!scratchFile_.empty()) {
        const auto [folder, name] = splitPath(scratchFile_);
        RemovePrivateFile(folder, name);
    }
    if (report >= 0) post(report, error);
}

} // namespace nb
