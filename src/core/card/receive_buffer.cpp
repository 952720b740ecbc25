/*
 * Keeps received bytes in order under one mutex, so that appending and reading may happen on
 * different threads.
 */
#include "core/card/receive_buffer.h"

#include <algorithm>

namespace nb {

int CReceiveBuffer::Append(const std::uint8_t* bytes, int n) {
    if (bytes == nullptr || n <= 0) return 0;
    std::lock_guard g(lock_);
    // After a gap the held bytes no longer follow one another: nothing
    // more is taken until the client has started afresh.
    if (overflowed_ || n > kCapacity - static_cast<int>(bytes_.size())) {
        // With 65500 bytes held only 36 more fit: a chunk of 80 is refused whole, and so is any
        // later one until Clear.
        overflowed_ = true;
        return 0;
    }
    bytes_.insert(bytes_.end(), bytes, bytes + n);
    return 1;
}

int CReceiveBuffer::Snapshot(std::vector<std::uint8_t>& dest) const {
    std::lock_guard g(lock_);
    dest.assign(bytes_.begin(), bytes_.end());
    // The NUL is not counted: with 3 bytes held, dest has 4 and the result is 3.
    dest.push_back(0);
    return static_cast<int>(bytes_.size());
}

int CReceiveBuffer::Consume(int n) {
    if (n <= 0) return 0;
    std::lock_guard g(lock_);
    // Asking for 10 of 4 held bytes drops the 4 and still returns 1.
    const auto k = std::min(static_cast<std::size_t>(n), bytes_.size());
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(k));
    return 1;
}

int CReceiveBuffer::Clear() {
    std::lock_guard g(lock_);
    bytes_.clear();
    overflowed_ = false;
    return 1;
}

int CReceiveBuffer::Count() const {
    std::lock_guard g(lock_);
    return static_cast<int>(bytes_.size());
}

bool CReceiveBuffer::Overflowed() const {
    std::lock_guard g(lock_);
    return overflowed_;
}

} // namespace nb
