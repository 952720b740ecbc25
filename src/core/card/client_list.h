#pragma once
// The port's registration records: who receives every chunk, in order of
// registration, and the ids in use (10 when none is, else the first free
// one from 11).
#include "core/card/port_client.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace nb {

class ClientList {
public:
    static constexpr int kMaxClients = 512;
    static constexpr int kFirstId = 10;

    // Writes the new id into the client. A client without a buffer, or one
    // past the 512th, is refused: its id is left 0 and it receives nothing.
    // A buffer registered already keeps its record and id.
    void Register(PortClient& client);
    // Removes the record with the client's id and buffer; anything else
    // changes nothing.
    void Unregister(const PortClient& client);
    // Appends the chunk to every client in order, then wakes every client
    // (one whose buffer overflowed too: its wait reports the failure).
    void Deliver(const std::uint8_t* bytes, int n);
    // The line is gone: every client's wait in progress, or its next one,
    // fails.
    void FailAll();
    int Size() const;

private:
    struct Record {
        CReceiveBuffer* buffer;
        AutoResetEvent* event;
        int id;
    };
    int allocateId() const;  // lock held

    mutable std::mutex lock_;
    std::vector<Record> records_;
};

} // namespace nb
