#pragma once
// What a running process holds, read from /proc: resident memory, threads
// and open descriptors.
#include <sys/types.h>

namespace nb::soak {

struct ProcessFigures {
    long residentKb = -1;  // VmRSS
    int threads = -1;      // entries of /proc/<pid>/task
    int descriptors = -1;  // entries of /proc/<pid>/fd
};

// -1 in every field the process does not (or no longer) show.
ProcessFigures ReadProcessFigures(pid_t pid);

} // namespace nb::soak
