/*
 * Creates folders and writes, reads and removes small files in them. A call opens the folder first
 * and reaches files by name relative to that descriptor, so its steps act on one folder even if
 * the path is renamed meanwhile. A write fills a new temporary file and renames it over the target
 * last, so a reader sees the old content or the new, not a mixture.
 */
#include "core/dialup/private_file.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace nb {
namespace {

constexpr off_t kMaxPrivateFileBytes = 64 * 1024;

// Owns one descriptor and closes it on every return path. release() hands it over to a caller that
// needs the result of close() itself.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { if (fd_ >= 0) ::close(fd_); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { int f = fd_; fd_ = -1; return f; }
private:
    int fd_;
};

int openFolder(const std::string& folder) {
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// write() may take only part of the content, so what it took is cut off the front and the rest is
// tried again.
bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The name stays in the target's own folder, since a rename cannot cross file systems.
std::string temporaryName(const std::string& name) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string t = "." + name + ".tmp-";
    for (int i = 0; i < 10; ++i) t += kDigits[random() % 36];
    return t;
}

} // namespace

int EnsurePrivateFolder(const std::string& path) {
    if (path.empty()) return 0;
    // The search starts at 1 to skip the leading slash: "/a/b" makes "/a", then "/a/b", where
    // slash is npos and substr takes the whole path.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return 0;
        if (slash == std::string::npos) break;
    }
    // EEXIST is also what mkdir reports for a plain file of that name, so only this check tells
    // that the path is a folder.
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

int WritePrivateFile(const std::string& folder, const std::string& name, std::string_view content) {
    return WriteFileInFolder(folder, name, content, 0600);
}

int WriteFileInFolder(const std::string& folder, const std::string& name, std::string_view content, mode_t mode) {
    Fd dir(openFolder(folder));
    if (dir.get() < 0) return 0;
    std::string temp;
    int fd = -1;
    // O_EXCL refuses a name that is taken; only that failure is worth another random name.
    for (int attempt = 0; attempt < 5 && fd < 0; ++attempt) {
        temp = temporaryName(name);
        fd = ::openat(dir.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) return 0;
    }
    if (fd < 0) return 0;
    Fd file(fd);
    // The umask can cut the mode given to openat, so fchmod sets it exactly. The data is synced
    // before the rename, so that after a crash the name does not lead to content that never
    // reached the disk.
    const bool written = ::fchmod(file.get(), mode) == 0 && writeAll(file.get(), content) && ::fsync(file.get()) == 0;
    if (::close(file.release()) != 0 || !written) {
        ::unlinkat(dir.get(), temp.c_str(), 0);
        return 0;
    }
    // rename replaces a link standing at `name` instead of following it.
    if (::renameat(dir.get(), temp.c_str(), dir.get(), name.c_str()) != 0) {
        ::unlinkat(dir.get(), temp.c_str(), 0);
        return 0;
    }
    ::fsync(dir.get());
    return 1;
}

int ReadPrivateFile(const std::string& folder, const std::string& name, std::string& content) {
    content.clear();
    Fd dir(openFolder(folder));
    if (dir.get() < 0) return errno == ENOENT ? 0 : -1;
    // O_NONBLOCK keeps a FIFO under this name from blocking the open; the S_ISREG check below then
    // refuses it.
    Fd file(::openat(dir.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) return errno == ENOENT ? 0 : -1;
    struct stat st{};
    if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxPrivateFileBytes) return -1;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(file.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            content.clear();
            return -1;
        }
        if (n == 0) break;
        content.append(buf, static_cast<std::size_t>(n));
        // The file can grow after fstat, so the limit is checked again on what was really read;
        // exactly 64 KiB still passes.
        if (content.size() > static_cast<std::size_t>(kMaxPrivateFileBytes)) {
            content.clear();
            return -1;
        }
    }
    return 1;
}

int RemovePrivateFile(const std::string& folder, const std::string& name) {
    Fd dir(openFolder(folder));
    if (dir.get() < 0) return errno == ENOENT ? 1 : 0;
    return ::unlinkat(dir.get(), name.c_str(), 0) == 0 || errno == ENOENT ? 1 : 0;
}

} // namespace nb
