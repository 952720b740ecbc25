#pragma once
// Reading a file the program is handed (skins and their pictures, tips,
// sounds, settings, credentials) only when it is a regular file. It is
// opened without waiting (a FIFO would hold the start for ever), checked
// with fstat, and read no further than its limit whatever size it reports
// (a device reports 0 and never ends).
#include <cstddef>
#include <string>
#include <sys/types.h>

namespace nb {

struct RegularFileRead {
    enum class Status { Ok, Missing, Refused };
    Status status = Status::Refused;
    std::string bytes;       // Ok: the first `limit` bytes at most
    bool truncated = false;  // Ok: the file holds more than `limit` bytes
    mode_t mode = 0;         // Ok: its permission bits
    std::string error;       // Missing or Refused: why, for the debug channel
    int errorNumber = 0;     // Missing or Refused: the failing call's errno; 0 for no regular file

    bool ok() const { return status == Status::Ok; }
};

// noFollow: a symbolic link in place of the file is refused too.
RegularFileRead ReadRegularFile(const std::string& path, std::size_t limit, bool noFollow = false);

} // namespace nb
