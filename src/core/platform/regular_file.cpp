/*
 * Reads a file in blocks after checking its type twice, first by name and then on the open
 * descriptor. The result starts as Refused and becomes Ok only after the last read, so a failure
 * half way returns a fresh result without the bytes read so far.
 */
#include "core/platform/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nb {
namespace {

RegularFileRead refused(std::string why) {
    RegularFileRead r;
    r.error = std::move(why);
    return r;
}

RegularFileRead failedWith(int error) {
    // With O_NOFOLLOW, open reports ELOOP when the name itself is a link.
    RegularFileRead r = refused(error == ELOOP ? "a symbolic link" : std::strerror(error));
    r.errorNumber = error;
    if (error == ENOENT) r.status = RegularFileRead::Status::Missing;
    return r;
}

} // namespace

RegularFileRead ReadRegularFile(const std::string& path, std::size_t limit, bool noFollow) {
    // Looked at first so that a device is never even opened.
    struct stat st {};
    if ((noFollow ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st)) != 0) return failedWith(errno);
    if (!S_ISREG(st.st_mode)) return refused(S_ISLNK(st.st_mode) ? "a symbolic link" : "not a regular file");
    // O_NOCTTY matters if the name has become a terminal since the first look: opening it must not
    // make it the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0));
    if (fd < 0) return failedWith(errno);
    // The name may have been pointed elsewhere between the two looks.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refused("not a regular file");
    }
    RegularFileRead r;
    r.mode = st.st_mode & 07777;
    char buffer[8192];
    // One byte past the limit tells a file that holds more.
    while (r.bytes.size() <= limit) {
        // With a limit of 10000 the first read asks for 8192 bytes and, if that was filled, the
        // next for 1809. Reaching 10001 bytes ends the loop, and the extra byte is cut off below.
        const std::size_t want = std::min(sizeof buffer, limit + 1 - r.bytes.size());
        const ssize_t n = ::read(fd, buffer, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first, since close may change errno.
            const int error = errno;
            ::close(fd);
            return failedWith(error);
        }
        if (n == 0) break;
        r.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (r.bytes.size() > limit) {
        r.bytes.resize(limit);
        r.truncated = true;
    }
    r.status = RegularFileRead::Status::Ok;
    return r;
}

} // namespace nb
