#pragma once
// A client's private copy of what the card sent since it registered: every
// byte it has not consumed yet, oldest first. The bound is generous; a chunk
// that would pass it is refused and the buffer marked overflowed, because
// from then on its client has lost bytes (its next wait fails, see
// TransactionLink::Wait). Clear forgets the overflow.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace nb {

class CReceiveBuffer {
public:
    static constexpr int kCapacity = 64 * 1024;
    static constexpr int kMaxChunk = 80;

    // Adds the n bytes behind the held ones: 1. Refused with 0 and nothing
    // changed for n <= 0 or no bytes, and (marking the overflow) for bytes
    // that would not fit or come after an overflow.
    int Append(const std::uint8_t* bytes, int n);
    // Copies the held bytes to `dest`, followed by one NUL so that the copy
    // reads as a C string too, and returns their count. The buffer is
    // unchanged.
    int Snapshot(std::vector<std::uint8_t>& dest) const;
    // Drops the first n bytes (all of them when n >= Count()); 0 for n <= 0.
    // Only the client takes bytes away, so offsets from its own snapshot
    // still mean the same bytes: the reader only adds behind them.
    int Consume(int n);
    int Clear();
    int Count() const;
    bool Overflowed() const;

private:
    mutable std::mutex lock_;
    std::vector<std::uint8_t> bytes_;
    bool overflowed_ = false;
};

} // namespace nb
