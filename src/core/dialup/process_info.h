#pragma once
// What /proc says about a process: enough to tell whether a recorded pid
// still is the pppd this program started, and not a later process that
// was given the same number.
#include <string>
#include <sys/types.h>
#include <vector>

namespace nb {

// Start time (clock ticks after boot) of a live process; false when the
// process is gone or is a zombie.
bool ProcessStartTime(pid_t pid, unsigned long long& startTime);
std::vector<std::string> ProcessArguments(pid_t pid);
// True while the process runs the same program file as this one (this
// process included); false when it is gone or is another program.
bool IsProcessOfThisProgram(pid_t pid);

} // namespace nb
