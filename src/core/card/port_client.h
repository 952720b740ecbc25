#pragma once
// A registered reader of the port. The client owns buffer and event; the
// port only keeps a copy of the three values while the client is registered.
#include "core/card/receive_buffer.h"
#include "core/platform/auto_reset_event.h"

namespace nb {

struct PortClient {
    CReceiveBuffer* buffer = nullptr;
    AutoResetEvent* event = nullptr;
    int id = 0;  // set by Register; 0 while never registered
};

} // namespace nb
