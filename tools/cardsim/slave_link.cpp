/*
 * Keeps a symbolic link pointed at the current target, and remembers that target so that Remove
 * deletes only a link still holding it.
 */
#include "slave_link.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace nb::cardsim {
namespace {

std::string readLink(const std::string& path) {
    char target[4096];
    ssize_t n = ::readlink(path.c_str(), target, sizeof target);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string{};
}

} // namespace

void SlaveLink::Remove() {
    // Another process may have pointed the path elsewhere since; then the link is left alone. An
    // empty target_ means nothing is ours to remove.
    if (!target_.empty() && readLink(path_) == target_) ::unlink(path_.c_str());
    target_.clear();
}

bool SlaveLink::PointTo(const std::string& target, std::string& error) {
    struct stat st {};
    if (::lstat(path_.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        error = path_ + " exists and is not a symbolic link; not replaced";
        return false;
    }
    // Made beside the final name and renamed over it, so the path never
    // names anything half made.
    std::string temporary = path_ + ".new." + std::to_string(::getpid());
    ::unlink(temporary.c_str());
    if (::symlink(target.c_str(), temporary.c_str()) != 0 || ::rename(temporary.c_str(), path_.c_str()) != 0) {
        error = path_ + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // Set only on success, so after a failed replacement Remove still recognises the older link.
    target_ = target;
    return true;
}

} // namespace nb::cardsim
