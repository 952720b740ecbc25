#pragma once
// One tty, opened for this program alone and set to raw 8N1 without flow
// control; DTR and RTS up while it is open.
#include "core/card/receive_buffer.h"
#include "core/card/uucp_lock.h"
#include "core/card/port_identity.h"

#include <cstdint>
#include <string>

namespace nb {

class SerialLine {
public:
    static constexpr int kMaxChunk = CReceiveBuffer::kMaxChunk;

    explicit SerialLine(unsigned baud);
    ~SerialLine();
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    // A fresh opening takes the card the caller names; opened again, the
    // path must still lead to the card last opened (port_identity.h).
    enum class Reopening { AnyCard, SameCard };
    // 0 when open, else the errno that explains why not (nothing is left
    // open); ENODEV when the path leads to another tty than the card's.
    int Open(const std::string& path, Reopening reopening = Reopening::AnyCard);
    // Drops DTR, flushes both queues and closes. Safe when not open.
    void Close();
    int fd() const { return fd_; }

    // Reads at most kMaxChunk of the bytes queued. When nothing is queued and
    // `probe` is set, one read is tried anyway to learn whether the line has
    // gone. Returns the count, 0 for nothing, -1 when the line is dead.
    int ReadChunk(std::uint8_t* dest, bool probe) const;
    // Writes all n bytes, waiting while the queue is full, until `wakeFd`
    // becomes readable or the line stalls. Returns the bytes sent, or -1
    // when the very first write failed.
    int WriteAll(const std::uint8_t* bytes, int n, int wakeFd) const;

private:
    int configure() const;  // 0 or errno

    unsigned baud_;
    int fd_ = -1;
    UucpLock lock_;
    CardIdentity identity_;
};

} // namespace nb
