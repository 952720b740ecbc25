#pragma once
// One reading of the dial-up interface's counters, and the figures the
// one-second tick derives from two readings.
#include <cstdint>

namespace nb {

struct TrafficSample {
    std::uint32_t sendRate = 0;      // bytes per second; not kept here, always 0
    std::uint32_t receiveRate = 0;   // likewise
    std::uint32_t bytesSent = 0;
    std::uint32_t bytesReceived = 0;
};

// What UM_SPEED and UM_SPEED_SHOW carry.
struct SpeedInfo {
    std::int32_t receiveSpeed = 0;   // kilobytes per second, truncated
    std::int32_t sendSpeed = 0;
    std::int32_t connectedTime = 0;  // whole seconds since the connection came up
    std::uint32_t bytesSent = 0;     // the session's counters at this tick
    std::uint32_t bytesReceived = 0;
};

} // namespace nb
