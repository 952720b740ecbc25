/*
 * Uses end of file on a pipe to learn that an inhibitor was let go: the caller gets the write end,
 * and the read end stays here.
 */
#include "fake_logind.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace nb::test {

FakeLogind::~FakeLogind() {
    if (readEnd_ >= 0) ::close(readEnd_);
}

QDBusUnixFileDescriptor FakeLogind::Inhibit(const QString& what, const QString& who, const QString& why,
                                            const QString& mode) {
    asked.push_back({what, who, why, mode});
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return {};
    // Only the latest inhibitor is watched.
    if (readEnd_ >= 0) ::close(readEnd_);
    readEnd_ = ends[0];
    // Our own write end must be closed too, or end of file would never come.
    QDBusUnixFileDescriptor handed(ends[1]);  // a copy of its own
    ::close(ends[1]);
    return handed;
}

bool FakeLogind::Released() const {
    if (readEnd_ < 0) return false;
    pollfd p{readEnd_, POLLIN, 0};
    // With a writer left and no data, poll returns 0 at once; a hang-up counts as ready.
    if (::poll(&p, 1, 0) != 1) return false;
    char c;
    return ::read(readEnd_, &c, 1) == 0;
}

} // namespace nb::test
