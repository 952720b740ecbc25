#pragma once
// Outside programs for the package tests, started without a shell.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace nb::test {

struct Captured {
    int status = -1;  // as waitpid reports it
    std::string output;  // standard output and error together
};

// Runs `argv` to its end.
Captured Capture(const std::vector<std::string>& argv);

// Starts `argv` in a process group of its own with exactly `env`, its
// output to `outFile` and `errFile`; -1 when it could not be started.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& outFile, const std::string& errFile);

// The wait status, or nothing when the child had not ended in time.
std::optional<int> WaitFor(pid_t pid, std::chrono::milliseconds limit);

// Polls `done` until it is true or `limit` passes.
bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

} // namespace nb::test
