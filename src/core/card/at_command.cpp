/*
 * Carries a transaction's commands to the port and its replies back. Send writes one checked line
 * and counts it; replies collect in the link's buffer, where a run wakes through Wait and searches
 * a snapshot with FindToken. The line lock ties writes from outside the run to the time between
 * TakeLine and LeaveLine. Cancel and the destructor stop a run through `done` and the event, both
 * in the shared link.
 */
#include "core/card/at_command.h"

#include "core/card/command_queue.h"

#include "core/platform/debug.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace nb {

int FindTokenIn(const std::uint8_t* bytes, int n, std::string_view token) {
    const int length = static_cast<int>(token.size());
    if (bytes == nullptr || length == 0 || n < length + 4) return -1;
    // The token must have two bytes before it and two after it.
    const std::uint8_t* first = bytes + 2;
    // Ends the search two bytes early, so a reply cut off in its line end is not found yet:
    // "\r\nOK\r" gives -1, "\r\nOK\r\n" gives 0.
    const std::uint8_t* last = bytes + n - 2;
    const std::uint8_t* hit = std::search(first, last, token.begin(), token.end(),
                                          [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
    return hit == last ? -1 : static_cast<int>(hit - first);
}

int TransactionLink::Send(std::string_view text) {
    const bool control = std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
    if (static_cast<int>(text.size()) > kMaxCommand || control) {
        DebugOut("command refused: over 38 bytes or a control byte inside");
        return 0;
    }
    std::uint8_t line[kMaxCommand + 2];
    std::memcpy(line, text.data(), text.size());
    line[text.size()] = '\r';
    line[text.size() + 1] = '\n';
    const int sent = port->Write(line, static_cast<int>(text.size()) + 2);
    if (sent == 1) ++written;
    return sent;
}

int TransactionLink::SendWhileOnLine(std::string_view text) {
    // Held across the write, so the run cannot leave the line between the check and the write, and
    // LeaveLine's count includes it.
    std::lock_guard g(lineLock_);
    return onLine_ ? Send(text) : -1;
}

void TransactionLink::TakeLine() {
    std::lock_guard g(lineLock_);
    written = 0;
    restMs = 0;
    onLine_ = true;
}

int TransactionLink::LeaveLine() {
    std::lock_guard g(lineLock_);
    onLine_ = false;
    return written.load();
}

int TransactionLink::FindToken(std::string_view token) const {
    std::vector<std::uint8_t> copy;
    const int n = buffer.Snapshot(copy);
    return FindTokenIn(copy.data(), n, token);
}

WaitResult TransactionLink::Wait(std::chrono::milliseconds limit) {
    const WaitResult r = event.Wait(limit);
    // Looked at after the wait, so an overflow that happens during it also counts.
    return buffer.Overflowed() ? WaitResult::Failed : r;
}

WaitResult TransactionLink::WaitForever() {
    const WaitResult r = event.WaitForever();
    return buffer.Overflowed() ? WaitResult::Failed : r;
}

CAtCommand::CAtCommand(CModemPort& port) : link_(std::make_shared<TransactionLink>(port)) {}

CAtCommand::~CAtCommand() {
    link_->done = 1;
    link_->event.Close();
}

void CAtCommand::Init(HWND owner) { link_->owner = owner; }

void CAtCommand::Cancel() {
    // The pause the card has always had after a cancel, now kept by the
    // queue instead of the caller.
    link_->restMs = 50;
    // Set before the wake, because the woken run reads it to tell a cancel from received data.
    link_->done = 1;
    link_->event.Set();
    link_->port->Queue().Withdraw(*link_);
}

} // namespace nb
