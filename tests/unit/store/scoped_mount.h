#pragma once
// A mount over a test's own folder, undone at the end of the test. Mounting
// needs privileges that a test machine may not grant; Ok() says whether it
// happened so the test can skip.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace nb::test {

class ScopedMount {
public:
    static ScopedMount Tmpfs(const std::string& target, const std::string& size) {
        ScopedMount m(target);
        m.Try(::mount("tmpfs", target.c_str(), "tmpfs", 0, ("size=" + size).c_str()));
        return m;
    }
    // `target` shows `source` read-only.
    static ScopedMount ReadOnlyView(const std::string& source, const std::string& target) {
        ScopedMount m(target);
        if (m.Try(::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr)))
            m.Try(::mount(nullptr, target.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr));
        return m;
    }
    ScopedMount(ScopedMount&& o) noexcept : target_(o.target_), mounted_(o.mounted_), error_(o.error_) {
        o.mounted_ = false;
    }
    ~ScopedMount() {
        if (mounted_) ::umount2(target_.c_str(), MNT_DETACH);
    }

    bool Ok() const { return mounted_ && error_.empty(); }
    const std::string& Error() const { return error_; }

private:
    explicit ScopedMount(std::string target) : target_(std::move(target)) {}
    bool Try(int rc) {
        if (rc == 0) {
            mounted_ = true;
            return true;
        }
        error_ = std::string("mount not permitted here: ") + std::strerror(errno);
        return false;
    }

    std::string target_;
    bool mounted_ = false;
    std::string error_;
};

} // namespace nb::test
