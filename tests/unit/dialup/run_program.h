#pragma once
// Runs a program without a shell and waits for it with a limit.
#include <chrono>
#include <string>
#include <vector>

namespace nb::test {

struct ProgramResult {
    int exitStatus = -1;  // -1: did not end in time (killed) or could not start
    std::string output;   // stdout and stderr together
};

ProgramResult RunProgram(const std::vector<std::string>& argv, std::chrono::milliseconds limit);

// Runs Debian's pppd on the options and reports whether it parsed them:
// "" when it did, else why not. Sets `skip` when no judge is available here.
std::string PppdParses(const std::vector<std::string>& options, std::string& skip);

} // namespace nb::test
