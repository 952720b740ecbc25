#pragma once
// A registered reader of the port. The client owns buffer and event; the
// port only keeps a copy of the three values while the client is registered.
#include "modem/receive_buffer.h"
#include "platform/auto_reset_event.h"

namespace nb {

struct PortClient {
    CReceiveBuffer* buffer = nullptr;
    AutoResetEvent* event = nullptr;
    int id = 0;  // set by Register; 0 while never registered
};

} // namespace nb
