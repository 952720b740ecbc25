/*
 * Fans each chunk from the port out to the registered clients' buffers and events. The records
 * hold plain pointers, so a client has to unregister before its buffer or event goes away. One
 * lock covers registration and delivery: once Unregister returns, no delivery is still using that
 * client.
 */
#include "core/card/client_list.h"

#include "core/platform/debug.h"

#include <algorithm>
#include <string>

namespace nb {

void ClientList::Register(PortClient& client) {
    if (client.buffer == nullptr) {
        client.id = 0;
        return;
    }
    std::lock_guard g(lock_);
    // A second record for the same buffer would outlive the client's one
    // Unregister and keep writing into memory the client has freed.
    for (const Record& r : records_) {
        if (r.buffer == client.buffer) {
            client.id = r.id;
            return;
        }
    }
    if (static_cast<int>(records_.size()) >= kMaxClients) {
        DebugOut("port: client table full, registration refused");
        client.id = 0;
        return;
    }
    client.id = allocateId();
    records_.push_back(Record{client.buffer, client.event, client.id});
}

void ClientList::Unregister(const PortClient& client) {
    std::lock_guard g(lock_);
    // Both must match: an id can be given out again after its record is gone, so the id alone
    // could remove another client's record.
    auto it = std::find_if(records_.begin(), records_.end(), [&](const Record& r) {
        return r.id == client.id && r.buffer == client.buffer;
    });
    if (it != records_.end()) records_.erase(it);
}

void ClientList::Deliver(const std::uint8_t* bytes, int n) {
    std::lock_guard g(lock_);
    // Every client holds the chunk before any of them is woken.
    for (const Record& r : records_) {
        // Compared with the state before the append, so a client that stays overflowed is logged
        // once and not for every chunk.
        const bool overflowedBefore = r.buffer->Overflowed();
        if (r.buffer->Append(bytes, n) == 0 && n > 0 && !overflowedBefore)
            DebugOut("port: client " + std::to_string(r.id) + " fell behind; its receive buffer is full");
    }
    for (const Record& r : records_) {
        if (r.event != nullptr) r.event->Set();
    }
}

void ClientList::FailAll() {
    std::lock_guard g(lock_);
    for (const Record& r : records_)
        if (r.event != nullptr) r.event->Fail();
}

int ClientList::Size() const {
    std::lock_guard g(lock_);
    return static_cast<int>(records_.size());
}

// The first id is reused only when the list is empty. With 10 and 12 in use the next is 11; with
// 11 alone left it is 12, not 10. The search ends because Register caps the number of records.
int ClientList::allocateId() const {
    if (records_.empty()) return kFirstId;
    for (int id = kFirstId + 1;; ++id) {
        const bool used = std::any_of(records_.begin(), records_.end(), [id](const Record& r) { return r.id == id; });
        if (!used) return id;
    }
}

} // namespace nb
