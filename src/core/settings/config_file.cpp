/*
 * Reads small configuration files whole and writes them by way of a temporary file. Both writers
 * share PutConfigFile, which makes the folders, fills and syncs the temporary file, puts it at the
 * path and then syncs the folder. They differ in one step: replacing overwrites what stands at the
 * path, creating leaves it alone.
 */
#include "core/settings/config_file.h"

#include "core/platform/debug.h"
#include "core/platform/regular_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nb {
namespace {

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // For "/x" the cut would leave an empty name, so the root is given instead.
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool MakeFolders(const std::string& folder) {
    struct stat st {};
    if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::string parent = FolderOf(folder);
    // Works upward until a folder exists: for a missing /a/b it makes /a first. FolderOf returns
    // "/" and "." unchanged, which ends the recursion.
    if (parent != folder && !MakeFolders(parent)) return false;
    // EEXIST counts as done, as another process may have made the folder since the stat.
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    // write may take only part of the text, so the loop goes on from where it stopped; a call
    // broken off by a signal is repeated.
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Reads errno itself, so it must be called before anything else can change it.
void Complain(const std::string& what, const std::string& path) {
    DebugOut("settings: " + what + " " + path + ": " + std::strerror(errno));
}

} // namespace

ConfigFileText ReadConfigFile(const std::string& path, bool noFollow) {
    // Far more than any settings or credentials file holds.
    constexpr std::size_t kMaxConfigFileBytes = 1024 * 1024;
    ConfigFileText out;
    RegularFileRead read = ReadRegularFile(path, kMaxConfigFileBytes, noFollow);
    if (read.status == RegularFileRead::Status::Missing) {
        out.status = ReadStatus::Missing;
    } else if (!read.ok() || read.truncated) {
        // A file over the limit fails rather than being handed on cut short: a caller that edits
        // and writes it back would lose the rest.
        out.errorNumber = read.ok() ? EFBIG : read.errorNumber;
        out.error = read.ok() ? std::string("too large") : read.error;
        DebugOut("settings: cannot read " + path + ": " + out.error);
    } else {
        out.status = ReadStatus::Ok;
        out.text = std::move(read.bytes);
        out.mode = read.mode;
    }
    return out;
}

namespace {

// Writes a synced temporary file beside `path` and puts it in place:
// rename replaces what is there, link refuses to.
bool PutConfigFile(const std::string& path, const std::string& text, mode_t mode, bool replace) {
    const std::string folder = FolderOf(path);
    if (!MakeFolders(folder)) {
        Complain("cannot create folder", folder);
        return false;
    }
    std::string temp = path + ".XXXXXX";
    // mkstemp opens with O_EXCL, so an existing name or link is never used.
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        Complain("cannot create a file beside", path);
        return false;
    }
    // The mode is set before the first byte is written, so the text never lies there under another
    // mode. The sync comes before the rename, or a crash could leave the new name on incomplete
    // data.
    bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
    // close stands first so that a failed step cannot skip it.
    ok = close(fd) == 0 && ok;
    const bool placed = ok && (replace ? rename(temp.c_str(), path.c_str()) == 0
                                       : link(temp.c_str(), path.c_str()) == 0);
    if (!placed) Complain(errno == EEXIST ? "keeping the existing" : "cannot write", path);
    // After link the temporary name is a second name of the same file and has to go; after a
    // rename it is gone already.
    if (!placed || !replace) unlink(temp.c_str());
    if (!placed) return false;
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);  // makes the new name itself survive a power cut
        close(dir);
    }
    return true;
}

} // namespace

bool ReplaceConfigFile(const std::string& path, const std::string& text, mode_t mode) {
    return PutConfigFile(path, text, mode, true);
}

bool CreateConfigFile(const std::string& path, const std::string& text, mode_t mode) {
    // Nearly every start finds the file there: that costs no synced write.
    struct stat existing {};
    // lstat also counts a dangling link as existing. A file that appears after this check is still
    // kept, because link refuses it.
    if (lstat(path.c_str(), &existing) == 0) return false;
    return PutConfigFile(path, text, mode, false);
}

void WarnIfReadableByOthers(const std::string& path, mode_t mode) {
    if (mode & 077)
        DebugOut("settings: " + path + " holds a password and others may read it; chmod 600 it");
}

} // namespace nb
