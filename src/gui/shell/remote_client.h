#pragma once
// The asking side of the remote: a start of the program with a request on
// its command line hands it to the running copy and prints the answer. It
// runs before any window exists, so it works from a terminal without a
// display.
#include "core/remote/command_line.h"
#include "core/remote/remote_command.h"

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

namespace nb {

// Exit code when no copy is running (or none that belongs to this user).
inline constexpr int kRemoteNotRunning = 2;

// Nothing when the command line holds no request; else the exit code,
// after the answer went to `out` (carried out) or `err`.
std::optional<int> RunRemoteCommand(const CommandLine& options, std::ostream& out, std::ostream& err);

// Hands `request` to the copy listening on `socketPath` and waits up to
// `limit` for its answer.
int AskRunningCopy(const RemoteRequest& request, const std::string& socketPath, std::chrono::milliseconds limit,
                   std::ostream& out, std::ostream& err);

} // namespace nb
