/*
 * Starts child processes with posix_spawnp and collects their wait statuses. Capture blocks,
 * draining one pipe to end of file before it reaps the child. Spawn returns at once and leaves the
 * reaping to its caller, which can pass the pid to WaitFor; that polls waitpid through PollUntil.
 */
#include "child_process.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace nb::test {
namespace {

// The result borrows the strings' buffers, so `items` must outlive it unchanged. The closing null
// ends the array for exec.
std::vector<char*> pointers(const std::vector<std::string>& items) {
    std::vector<char*> out;
    for (const std::string& item : items) out.push_back(const_cast<char*>(item.c_str()));
    out.push_back(nullptr);
    return out;
}

} // namespace

Captured Capture(const std::vector<std::string>& argv) {
    Captured result;
    int fds[2];
    // Close-on-exec keeps the pipe's own descriptors out of the child; the copies made by dup2 on
    // 1 and 2 lack the flag and stay open.
    if (pipe2(fds, O_CLOEXEC) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    std::vector<char*> args = pointers(argv);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end, read could never return 0 and the loop below would not
    // end.
    close(fds[1]);
    if (spawned == 0) {
        char buffer[4096];
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            result.output.append(buffer, static_cast<std::size_t>(n));
        }
        while (waitpid(pid, &result.status, 0) < 0 && errno == EINTR) {}
    }
    close(fds[0]);
    return result;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& outFile, const std::string& errFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Group 0 makes the child's pid its group id, so kill(-pid) also reaches descendants that stay
    // in the group.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    std::vector<char*> args = pointers(argv);
    std::vector<char*> envp = pointers(env);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

std::optional<int> WaitFor(pid_t pid, std::chrono::milliseconds limit) {
    std::optional<int> status;
    PollUntil(
        [&] {
            int s = 0;
            // WNOHANG gives 0 while the child runs. Success reaps it, so a second wait on the same
            // pid finds no status.
            if (waitpid(pid, &s, WNOHANG) == pid) status = s;
            return status.has_value();
        },
        limit);
    return status;
}

bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so a limit of 0 still gets one check. With 120 ms
    // and a quick `done`, checks fall near 0, 50, 100 and 150 ms, then it gives up.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

} // namespace nb::test
