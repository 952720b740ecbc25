#pragma once
// The one-second tick while connected: connection time, bytes and rates
// from two successive counter readings. Pure arithmetic on the page's
// figures; the caller supplies the clock.
#include "core/dialup/traffic_sample.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

namespace nb {

using TickInstant = std::chrono::system_clock::time_point;

struct TrafficTickState {
    std::uint32_t previousSent = 0;
    std::uint32_t previousReceived = 0;
    std::time_t connectTime = 0;     // whole seconds
    std::time_t lastSampleTime = 0;  // whole seconds
    TickInstant previousInstant{};   // the rate divisor is measured from it
};

struct TrafficTexts {
    std::string time = "00:00:00";
    std::string sent = "0 KB";
    std::string sendRate = "0.00 Kbps";
    std::string received = "0 KB";
    std::string receiveRate = "0.00 Kbps";

    bool operator==(const TrafficTexts&) const = default;
};

struct TickResult {
    TrafficTexts texts;
    SpeedInfo speed;
};

// At the connected event: counters from 0, every time from `now`.
void StartTrafficTick(TrafficTickState& state, TickInstant now);
TickResult TrafficTick(TrafficTickState& state, TickInstant now, const TrafficSample& sample);

// "%H:%M:%S" of a duration; whole days are not shown.
std::string ConnectedTimeText(std::int64_t seconds);

} // namespace nb
