#pragma once
// The one serial port to the card. A reader thread copies every chunk the
// card sends into the buffer of every registered client and then wakes each
// client; nothing is routed by content. The transactions on the port take
// their turns through its command queue.
#include "core/card/port_client.h"
#include "core/platform/window_message.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace nb {

class CommandQueue;

class CModemPort {
public:
    explicit CModemPort(unsigned baud = 115200);
    virtual ~CModemPort();
    CModemPort(const CModemPort&) = delete;
    CModemPort& operator=(const CModemPort&) = delete;

    // 1 on success, 0 on failure with nothing left open.
    int Open(const std::string& path);
    // Opens the card last opened again; 0 (ENODEV) when the path now leads
    // to another tty, such as a pseudo-terminal that took a gone one's name.
    int Reopen(const std::string& path);
    // Also fails the waits of every registered client.
    int Close();
    bool IsOpen() const;
    // 1 when written (also in part), 0 when the write failed at once.
    int Write(const std::uint8_t* bytes, int n);
    void Register(PortClient& client);
    void Unregister(PortClient& client);
    void SetNotifyWindow(HWND window);
    // Why the last Open failed (errno: ENOENT, EACCES, ENOTTY, EBUSY when
    // another program holds the tty), 0 after a successful one.
    int LastOpenError() const;
    // Number of registered clients.
    int ClientCount() const;
    // The line of transactions on this port.
    CommandQueue& Queue();
    // Final results ("OK", "ERROR") received since the port was made.
    std::uint64_t FinalResults() const;
    // True once FinalResults() reaches `count`, false when `limit` passed first.
    bool WaitForFinalResults(std::uint64_t count, std::chrono::milliseconds limit) const;

private:
    int openLine(const std::string& path, bool sameCard);
    struct Impl;
    Impl* impl_;
};

// The process-wide port of the running program.
CModemPort& TheModemPort();

} // namespace nb
