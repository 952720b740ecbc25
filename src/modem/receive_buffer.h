#pragma once
// A client's private copy of what the card sent: the newest bytes, at most
// 292 after any append (212 kept + one 80-byte chunk), NUL-filled behind.
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace nb {

class CReceiveBuffer {
public:
    static constexpr int kCapacity = 512;
    static constexpr int kKeepBeforeAppend = 212;
    static constexpr int kMaxChunk = 80;

    // Trims to the newest 212 bytes, then adds the n bytes. Refused with 0
    // (nothing changed) for n <= 0 and for n that would fill the area.
    int Append(const std::uint8_t* bytes, int n);
    // Copies the whole area to `dest` (at least kCapacity bytes): the held
    // bytes, then zeros, so the copy reads as a C string too. Returns 1.
    int Snapshot(std::uint8_t* dest, int& count) const;
    // Drops the first n bytes (all of them when n >= Count()); 0 for n <= 0.
    int Consume(int n);
    // The same for a reader that keeps no lock between looking and taking:
    // `mark` (from Snapshot) says where its copy began, so bytes the reader
    // trimmed meanwhile are not counted twice. Drops what is left of the
    // copy's first n bytes; 0 when nothing of them was held any more.
    int Snapshot(std::uint8_t* dest, int& count, std::uint64_t& mark) const;
    int ConsumeThrough(std::uint64_t mark, int n);
    int Clear();
    int Count() const;

private:
    void drop(int k);  // lock held
    mutable std::mutex lock_;
    int count_ = 0;
    std::uint64_t dropped_ = 0;  // bytes ever taken off the front
    std::uint8_t bytes_[kCapacity] = {};
};

} // namespace nb
