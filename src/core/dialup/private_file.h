#pragma once
// Files that hold an entry or a secret: mode 0600 in a folder of mode 0700,
// replaced whole through a temporary file and a rename, and never opened
// through a symbolic link (a link where a file should be is refused).
#include <string>
#include <string_view>
#include <sys/types.h>

namespace nb {

// Creates the folder and any missing parents (new ones mode 0700).
// 1 when it exists as a folder afterwards, else 0.
int EnsurePrivateFolder(const std::string& path);

// 1 written, 0 failure (the old file, if any, is left as it was).
int WritePrivateFile(const std::string& folder, const std::string& name, std::string_view content);
// The same with another mode, for a file that others may read.
int WriteFileInFolder(const std::string& folder, const std::string& name, std::string_view content, mode_t mode);

// 1 read; 0 no such file; -1 refused (a link, not a regular file, larger
// than 64 KiB) or unreadable.
int ReadPrivateFile(const std::string& folder, const std::string& name, std::string& content);

// 1 removed or absent, 0 failure.
int RemovePrivateFile(const std::string& folder, const std::string& name);

} // namespace nb
