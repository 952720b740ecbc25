/*
 * Gathers appended bytes and bytes placed at an offset in two separate buffers and sends them with
 * pwrite to a temporary file. After a failure ok_ stays false, later bytes are dropped and Commit
 * refuses. Commit has to come last, since it closes the descriptor.
 */
#include "core/store/replacing_file.h"

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nb {
namespace {

constexpr std::size_t kFlushAt = 1 << 20;

// pwrite may take only part of the bytes, so the loop goes on with the rest.
bool writeAt(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return true;
}

} // namespace

ReplacingFile::ReplacingFile(std::string path, mode_t mode) : path_(std::move(path)), temp_(path_ + ".XXXXXX") {
    // mkstemp opens with O_EXCL, so an existing name or link is never used.
    fd_ = mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ >= 0 && fchmod(fd_, mode) != 0) ok_ = false;
}

ReplacingFile::~ReplacingFile() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(temp_.c_str());
}

void ReplacingFile::Append(std::string_view bytes) {
    buffer_ += bytes;
    if (buffer_.size() >= kFlushAt) Flush();
}

void ReplacingFile::Flush() {
    if (Ok() && !writeAt(fd_, buffer_, end_)) ok_ = false;
    end_ += static_cast<off_t>(buffer_.size());
    buffer_.clear();
}

void ReplacingFile::WriteAt(std::string_view bytes, off_t offset) {
    // After 20 bytes placed at 100, a piece at 120 joins them, while one at 130 sends them out
    // first.
    if (offset != placedAt_ + static_cast<off_t>(placed_.size())) {
        FlushPlaced();
        placedAt_ = offset;
    }
    placed_ += bytes;
    if (placed_.size() >= kFlushAt) FlushPlaced();
}

void ReplacingFile::FlushPlaced() {
    if (Ok() && !writeAt(fd_, placed_, placedAt_)) ok_ = false;
    placedAt_ += static_cast<off_t>(placed_.size());
    placed_.clear();
}

bool ReplacingFile::Commit() {
    Flush();
    FlushPlaced();
    if (!Ok()) return false;
    // Synced before the rename, so the path does not come to name a file whose data is not yet on
    // disk.
    const bool synced = ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    // Keeps the destructor from closing the descriptor a second time.
    fd_ = -1;
    if (!synced || !closed || ::rename(temp_.c_str(), path_.c_str()) != 0) {
        ::unlink(temp_.c_str());
        return false;
    }
    return true;
}

} // namespace nb
