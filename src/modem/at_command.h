#pragma once
// Base of every card transaction. A transaction registers its own client,
// writes one command line and searches its own copy of the replies.
//
// The client, its buffer and event live in a shared TransactionLink so that
// a worker that outlives its transaction object (an owner that gave up on
// it) still touches only memory it holds itself.
#include "modem/modem_port.h"
#include "platform/window_message.h"

#include <atomic>
#include <memory>
#include <string_view>

namespace nb {

struct TransactionLink {
    explicit TransactionLink(CModemPort& p) : port(&p) {
        client.buffer = &buffer;
        client.event = &event;
    }
    CModemPort* port;
    CReceiveBuffer buffer;
    AutoResetEvent event;
    PortClient client;
    HWND owner = kNoWindow;
    // 0 while a run is in progress, 1 when finished or cancelled.
    std::atomic<int> done{1};

    // Writes text + CR LF; 1 or 0 as the port's Write.
    int Send(std::string_view text);
    // Offset of the CR LF that introduces `token`, or -1.
    int FindToken(std::string_view token) const;
    void Register() { port->Register(client); }
    void Unregister() { port->Unregister(client); }
};

// FindToken over a snapshot: the token counts only with two bytes before
// and two after it; the offset returned is the token's position minus 2.
int FindTokenIn(const std::uint8_t* bytes, int n, std::string_view token);

class CAtCommand {
public:
    explicit CAtCommand(CModemPort& port = TheModemPort());
    virtual ~CAtCommand();
    CAtCommand(const CAtCommand&) = delete;
    CAtCommand& operator=(const CAtCommand&) = delete;

    void Init(HWND owner);
    virtual void Start() = 0;
    // Default for the family: done := 1, wake the worker, pause 50 ms.
    virtual void Cancel();

    int Send(std::string_view text) { return link_->Send(text); }
    int FindToken(std::string_view token) const { return link_->FindToken(token); }
    HWND owner() const { return link_->owner; }
    int done() const { return link_->done.load(); }
    const std::shared_ptr<TransactionLink>& link() const { return link_; }

protected:
    std::shared_ptr<TransactionLink> link_;
};

} // namespace nb
