#pragma once
// Base of every card transaction. A transaction registers its own client,
// writes its commands and searches its own copy of the replies.
//
// The client, its buffer and event live in a shared TransactionLink so that
// a run that outlives its transaction object (an owner that gave up on it)
// still touches only memory it holds itself.
//
// Every run takes its turn on the port's command queue (command_queue.h):
//   auto result = result_;                  // shared_ptr to the result fields
//   worker_ = link_->port->Queue().Submit(link_, [result](TransactionLink& link) {
//       link.buffer.Clear();
//       link.Register();
//       link.Send("AT+...");
//       for (;;) {
//           if (link.Wait(limit) != WaitResult::Signalled) { ...no answer; Unregister; done = 1; return; }
//           if (link.done) { link.Unregister(); return; }      // cancelled
//           if (link.FindToken("OK") >= 0) { ...; done = 1; Unregister; PostMessage(link.owner, ...); return; }
//       }
//   });
// The body never captures `this`: an owner may Cancel, Detach and destroy
// the transaction while the run still waits or runs. Results the owner reads
// go in the shared state and are read after the run ended or its message
// arrived. Destroying the transaction cancels a run still in progress.
#include "core/card/modem_port.h"
#include "core/platform/window_message.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

namespace nb {

struct TransactionLink {
    // Longest command text: the line buffer holds it and CR LF.
    static constexpr int kMaxCommand = 38;

    explicit TransactionLink(CModemPort& p) : port(&p) {
        client.buffer = &buffer;
        client.event = &event;
    }
    // The port must never keep writing into a buffer that is gone; so the
    // port must outlive every link made on it (TheModemPort() does).
    ~TransactionLink() { Unregister(); }
    TransactionLink(const TransactionLink&) = delete;
    TransactionLink& operator=(const TransactionLink&) = delete;
    CModemPort* port;
    CReceiveBuffer buffer;
    AutoResetEvent event;
    PortClient client;
    HWND owner = kNoWindow;
    // 0 while a run waits or is in progress, 1 when finished or cancelled.
    std::atomic<int> done{1};
    // Commands Send wrote in the run that holds the line.
    std::atomic<int> written{0};
    // A pause the queue keeps after the run before the next one starts;
    // asked for during the run.
    std::atomic<int> restMs{0};
    // Set by runs that take other short commands while they hold the line
    // (a call takes the volume): writes `command` for the run; -1 when the
    // run is not holding the line. Set before the run is queued.
    std::function<int(TransactionLink&, std::string_view command)> interject;

    // Writes text + CR LF; 1 or 0 as the port's Write. A text longer than
    // kMaxCommand, or holding a control byte that would end the line early
    // and start another command, is refused with 0 and nothing written.
    int Send(std::string_view text);
    // Send from outside the run's body (a window's hang-up, a key tone):
    // nothing is written (-1) unless the run holds the line.
    int SendWhileOnLine(std::string_view text);
    // The queue's marks of the run taking and leaving the line; LeaveLine
    // returns the commands written meanwhile.
    void TakeLine();
    int LeaveLine();
    // Offset of the CR LF that introduces `token`, or -1.
    int FindToken(std::string_view token) const;
    // The event's waits, failed once the buffer has overflowed: bytes are
    // missing, so nothing found in it afterwards could be trusted.
    WaitResult Wait(std::chrono::milliseconds limit);
    WaitResult WaitForever();
    void Register() { port->Register(client); }
    void Unregister() { port->Unregister(client); }

private:
    std::mutex lineLock_;
    bool onLine_ = false;
};

// FindToken over a snapshot: the token counts only with two bytes before
// and two after it; the offset returned is the token's position minus 2.
int FindTokenIn(const std::uint8_t* bytes, int n, std::string_view token);

class CAtCommand {
public:
    explicit CAtCommand(CModemPort& port = TheModemPort());
    // Ends a run still in progress or waiting: done := 1 and the event
    // closed, so it wakes, unregisters and leaves, or never starts.
    virtual ~CAtCommand();
    CAtCommand(const CAtCommand&) = delete;
    CAtCommand& operator=(const CAtCommand&) = delete;

    // Sets the window that receives the transaction's messages.
    void Init(HWND owner);
    virtual void Start() = 0;
    // Default for the family: done := 1 and the run woken; the line rests
    // 50 ms before the next run starts.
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
