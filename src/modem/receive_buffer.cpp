/*
 * Holds the newest received bytes at the front of a fixed array, guarded by one mutex. Append adds
 * behind them after trimming, while the consuming calls take from the front. dropped_ counts what
 * has left the front, so it is the stream position of bytes_[0] and lets a mark from Snapshot stay
 * meaningful after later trims.
 */
#include "modem/receive_buffer.h"

#include <algorithm>
#include <cstring>

namespace nb {

int CReceiveBuffer::Append(const std::uint8_t* bytes, int n) {
    // Anything longer would leave no NUL behind the held bytes.
    if (bytes == nullptr || n <= 0 || n > kCapacity - 1 - kKeepBeforeAppend) return 0;
    std::lock_guard g(lock_);
    // A count of 292 loses 80 here, so an 80-byte chunk brings it back to 292.
    if (count_ > kKeepBeforeAppend) drop(count_ - kKeepBeforeAppend);
    std::memcpy(bytes_ + count_, bytes, static_cast<std::size_t>(n));
    count_ += n;
    return 1;
}

int CReceiveBuffer::Snapshot(std::uint8_t* dest, int& count) const {
    if (dest == nullptr) return 0;
    std::lock_guard g(lock_);
    std::memcpy(dest, bytes_, sizeof bytes_);
    count = count_;
    return 1;
}

int CReceiveBuffer::Snapshot(std::uint8_t* dest, int& count, std::uint64_t& mark) const {
    if (dest == nullptr) return 0;
    std::lock_guard g(lock_);
    std::memcpy(dest, bytes_, sizeof bytes_);
    count = count_;
    mark = dropped_;
    return 1;
}

int CReceiveBuffer::ConsumeThrough(std::uint64_t mark, int n) {
    if (n <= 0) return 0;
    std::lock_guard g(lock_);
    const std::uint64_t through = mark + static_cast<std::uint64_t>(n);
    if (through <= dropped_) return 0;
    // With mark 100 and n 30, through is 130; if dropped_ has reached 110 meanwhile, only 20 bytes
    // go, and never more than are held.
    drop(static_cast<int>(std::min<std::uint64_t>(through - dropped_, static_cast<std::uint64_t>(count_))));
    return 1;
}

int CReceiveBuffer::Consume(int n) {
    if (n <= 0) return 0;
    std::lock_guard g(lock_);
    // A caller whose offsets went stale (the reader trimmed meanwhile) asks
    // for more than is held: it wanted everything up to there, so drop all.
    if (n >= count_) {
        dropped_ += static_cast<std::uint64_t>(count_);
        count_ = 0;
        std::memset(bytes_, 0, sizeof bytes_);
    } else {
        drop(n);
    }
    return 1;
}

int CReceiveBuffer::Clear() {
    std::lock_guard g(lock_);
    dropped_ += static_cast<std::uint64_t>(count_);
    count_ = 0;
    std::memset(bytes_, 0, sizeof bytes_);
    return 1;
}

int CReceiveBuffer::Count() const {
    std::lock_guard g(lock_);
    return count_;
}

// Needs 0 <= k <= count_. Clearing the tail keeps zeros behind the held bytes, which Append relies
// on, as it writes no terminator.
void CReceiveBuffer::drop(int k) {
    const int rest = count_ - k;
    dropped_ += static_cast<std::uint64_t>(k);
    std::memmove(bytes_, bytes_ + k, static_cast<std::size_t>(rest));
    std::memset(bytes_ + rest, 0, static_cast<std::size_t>(kCapacity - rest));
    count_ = rest;
}

} // namespace nb
