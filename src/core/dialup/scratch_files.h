#pragma once
// The files a dial writes for its pppd in the runtime folder: "chat-" or
// "dial-", the program's pid, and the dial's number. pppd's watcher removes
// its own; those of a run that was killed or crashed are removed at the
// next start.
#include <string>
#include <sys/types.h>

namespace nb {

// "-<pid>-<n>", what follows the kind.
std::string ScratchFileSuffix(pid_t pid, unsigned number);

// Removes the scratch files in `folder` whose process is gone or is not this
// program; other files are left alone. The number removed.
int RemoveLeftoverScratchFiles(const std::string& folder);

} // namespace nb
