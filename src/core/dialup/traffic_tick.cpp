/*
 * Turns successive counter readings into the texts and figures of the one-second tick.
 * StartTrafficTick sets the starting point, and each TrafficTick works out its differences from
 * the state before storing the new reading there. The state must therefore be started before the
 * first tick and passed through the ticks in order.
 */
#include "core/dialup/traffic_tick.h"

#include <cstdio>
#include <limits>

namespace nb {
namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;
using std::chrono::seconds;

std::time_t wholeSeconds(TickInstant t) { return std::chrono::system_clock::to_time_t(t); }

// Seconds within the minute, with the milliseconds as a fraction.
float positionInMinute(TickInstant t) {
    const auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
    // The second modulo brings a negative remainder, from a time before 1970, into 0 to 59999: -1
    // becomes 59999. Staying within the minute also keeps the value small enough for a float to
    // hold milliseconds.
    const auto inMinute = ((ms % 60000) + 60000) % 60000;
    return static_cast<float>(inMinute / 1000) + static_cast<float>(inMinute % 1000) / 1000.0f;
}

// Thousands of bytes, cut off and not rounded: 1999 gives "1 KB".
std::string kilobytes(std::uint32_t bytes) { return std::to_string(bytes / 1000) + " KB"; }

std::string kilobits(float kilobytesPerSecond) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f Kbps", static_cast<double>(kilobytesPerSecond * 8.0f));
    return buf;
}

std::int32_t truncated(float v) {
    // Converting a float beyond the int32 range is undefined. The limit itself becomes 2147483648
    // as a float, so the test has to be >= and not >.
    if (v >= static_cast<float>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

} // namespace

void StartTrafficTick(TrafficTickState& state, TickInstant now) {
    state.previousSent = 0;
    state.previousReceived = 0;
    state.connectTime = wholeSeconds(now);
    state.lastSampleTime = state.connectTime;
    state.previousInstant = now;
}

std::string ConnectedTimeText(std::int64_t secs) {
    if (secs < 0) secs = 0;  // the wall clock was set back
    // 90061 seconds are a day, an hour, a minute and a second, and show as "01:01:01".
    const std::int64_t inDay = secs % 86400;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(inDay / 3600),
                  static_cast<int>(inDay / 60 % 60), static_cast<int>(inDay % 60));
    return buf;
}

TickResult TrafficTick(TrafficTickState& state, TickInstant now, const TrafficSample& sample) {
    TickResult r;
    const std::time_t nowSeconds = wholeSeconds(now);
    const std::int64_t connected = static_cast<std::int64_t>(nowSeconds - state.connectTime);

    // Counted within the minute: a gap of a minute or more counts modulo 60 s.
    float elapsed = positionInMinute(now) - positionInMinute(state.previousInstant);
    // From 59.5 to 0.5 the difference is -59, which becomes the 1 second that passed.
    if (elapsed < 0) elapsed += 60.0f;
    state.previousInstant = now;

    r.texts.time = ConnectedTimeText(connected);
    float sendSpeed = 0, receiveSpeed = 0;
    // Two ticks at the same position in the minute would divide by zero; their rates stay 0.
    if (elapsed != 0) {
        // Unsigned differences: a counter that went backwards wraps.
        const std::uint32_t sent = sample.bytesSent - state.previousSent;
        const std::uint32_t received = sample.bytesReceived - state.previousReceived;
        // The 0.001 makes kilobytes per second: 125000 bytes in 1 second are 125, shown by
        // kilobits as "1000.00 Kbps".
        sendSpeed = static_cast<float>(sent) / elapsed * 0.001f;
        receiveSpeed = static_cast<float>(received) / elapsed * 0.001f;
    }
    r.texts.sent = kilobytes(sample.bytesSent);
    r.texts.sendRate = kilobits(sendSpeed);
    r.texts.received = kilobytes(sample.bytesReceived);
    r.texts.receiveRate = kilobits(receiveSpeed);

    state.previousSent = sample.bytesSent;
    state.previousReceived = sample.bytesReceived;
    state.lastSampleTime = nowSeconds;

    r.speed.receiveSpeed = truncated(receiveSpeed);
    r.speed.sendSpeed = truncated(sendSpeed);
    r.speed.connectedTime = static_cast<std::int32_t>(connected < 0 ? 0 : connected);
    return r;
}

} // namespace nb
