/*
 * Starts a program with posix_spawn, gathers its standard output and error through one pipe, and
 * stops it when it runs past the limit. PppdParses builds on that: it adds dryrun to the given
 * options, runs pppd and turns the exit status into a verdict. What callers get is a result with
 * exitStatus -1 or a skip reason, not an exception of its own.
 */
#include "run_program.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace nb::test {

ProgramResult RunProgram(const std::vector<std::string>& argv, std::chrono::milliseconds limit) {
    ProgramResult result;
    int out[2];
    // Close-on-exec keeps both original pipe ends out of the child. The copies made as 1 and 2
    // below do not inherit the flag and stay open.
    if (::pipe2(out, O_CLOEXEC) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Input comes from /dev/null, so a program that reads gets end of file at once and does not
    // wait for the terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    std::vector<char*> args;
    // posix_spawn wants char* but does not write to the texts. The pointers belong to argv, which
    // outlives the call.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // No PATH search is made, so argv[0] must be a full path, and argv must not be empty.
    const int spawned = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return result;
    }
    // The parent's write end is closed by now; held open, it would keep the pipe from ever
    // reporting a hang-up.
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    bool ended = false;
    for (;;) {
        // Waits at most 20 ms at a time, so the exit of the child and the limit are checked even
        // while nothing is printed.
        pollfd p{out[0], POLLIN, 0};
        ::poll(&p, 1, 20);
        char buf[1024];
        if (p.revents & (POLLIN | POLLHUP)) {
            const ssize_t n = ::read(out[0], buf, sizeof buf);
            if (n > 0) result.output.append(buf, static_cast<std::size_t>(n));
        }
        if (!ended && ::waitpid(pid, &status, WNOHANG) == pid) ended = true;
        if (ended && !(p.revents & POLLIN)) break;
        if (!ended && std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ::close(out[0]);
            // The output read so far is returned with exitStatus still at -1. The waitpid after
            // the kill collects the child, so no zombie is left.
            return result;
        }
    }
    ::close(out[0]);
    // An end by a signal gives -1 as well, the same as a failed start or a timeout.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string PppdParses(const std::vector<std::string>& options, std::string& skip) {
    constexpr const char* kPppd = "/usr/sbin/pppd";
    // Both checks return an empty verdict, which also means success, so a caller must look at skip
    // first.
    if (::access(kPppd, X_OK) != 0) {
        skip = "no /usr/sbin/pppd here (Debian package ppp)";
        return {};
    }
    if (::geteuid() != 0) {
        skip = "pppd judges these files only when run by root (noauth is a privileged option)";
        return {};
    }
    std::vector<std::string> argv = {kPppd};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back("dryrun");
    const ProgramResult r = RunProgram(argv, std::chrono::seconds(20));
    // 4: parsed, then stopped for want of kernel PPP; 0: parsed where there is PPP.
    if (r.exitStatus == 4 || r.exitStatus == 0) return {};
    return "pppd exit status " + std::to_string(r.exitStatus) + ": " + r.output;
}

} // namespace nb::test
