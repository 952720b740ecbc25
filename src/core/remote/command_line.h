#pragma once
// The program's command line.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace nb {

struct CommandLine {
    std::string workdir{};
    std::string config{};
    std::string port{};
    bool simulate = false;
    bool help = false;
    bool version = false;
    // A request for the running copy: its word ("status", "send-sms", ...)
    // and its values. Empty when the line starts the program.
    std::string remote{};
    std::vector<std::string> remoteArgs{};
};

struct CommandLineResult {
    CommandLine options;
    std::string error;   // empty when the line was understood
};

// `args` without the program name.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
CommandLineResult ParseCommandLine(int argc, char** argv);

// The usage text (also the source of the manual page).
std::string UsageText();
std::string VersionText();

// For --help, --version and errors: prints what is due and returns the
// exit code (0, or 2 for an error). Nothing for a line that starts the program.
std::optional<int> EarlyExit(const CommandLineResult& result, std::ostream& out, std::ostream& err);

} // namespace nb
