#pragma once
// Reading and replacing the small files the program keeps in its
// configuration folder. A replacement is atomic: a reader, or a crash at any
// moment, sees the old file or the new one, never a part.
#include <string>
#include <sys/types.h>

namespace nb {

enum class ReadStatus { Ok, Missing, Failed };

struct ConfigFileText {
    ReadStatus status = ReadStatus::Failed;
    std::string text;
    mode_t mode = 0;  // permission bits of the file read
    // Failed: the errno of the read that failed (EFBIG: larger than any such
    // file), 0 when what stands there is no regular file; `error` in words.
    int errorNumber = 0;
    std::string error;
};

// noFollow: a symbolic link in place of the file fails instead of being read.
ConfigFileText ReadConfigFile(const std::string& path, bool noFollow);

// Writes `text` to a fresh temporary file beside `path` (never through a
// link), syncs it, gives it `mode` and renames it over `path`. Creates the
// folder (0700) when missing. true on success; on failure `path` is as it was.
bool ReplaceConfigFile(const std::string& path, const std::string& text, mode_t mode);
// The same, but only where nothing stands at `path` yet: an existing file
// (or link) is never replaced, and the result is false.
bool CreateConfigFile(const std::string& path, const std::string& text, mode_t mode);

// Debug-channel warning for a file holding a secret that others can read.
void WarnIfReadableByOthers(const std::string& path, mode_t mode);

} // namespace nb
