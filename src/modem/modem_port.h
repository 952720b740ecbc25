#pragma once
// The one serial port to the card. A reader thread copies every chunk the
// card sends into the buffer of every registered client and then wakes each
// client; nothing is routed by content.
#include "modem/receive_buffer.h"
#include "platform/auto_reset_event.h"
#include "platform/window_message.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nb {

// A registered reader. The client owns buffer and event; the port only keeps
// a copy of the three values while the client is registered.
struct PortClient {
    CReceiveBuffer* buffer = nullptr;
    AutoResetEvent* event = nullptr;
    int id = 0;
};

class CModemPort {
public:
    explicit CModemPort(unsigned baud = 115200);
    virtual ~CModemPort();
    CModemPort(const CModemPort&) = delete;
    CModemPort& operator=(const CModemPort&) = delete;

    // 1 on success, 0 on failure with nothing left open.
    int Open(const std::string& path);
    int Close();
    bool IsOpen() const;
    // 1 when written (also in part), 0 when the write failed at once.
    int Write(const std::uint8_t* bytes, int n);
    void Register(PortClient& client);
    void Unregister(PortClient& client);
    void SetNotifyWindow(HWND window);
    // Why the last Open failed (errno), 0 after a successful one.
    int LastOpenError() const;

private:
    struct Impl;
    Impl* impl_;
};

// The process-wide port of the running program.
CModemPort& TheModemPort();

} // namespace nb
