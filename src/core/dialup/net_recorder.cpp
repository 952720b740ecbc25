#include "core/dialup/net_recorder.h"

namespace nb {

std::string NetRecordTimeText(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y:%m:%d,%H:%M:%S", &local);
    return buf;
}

CNetRecorder::CNetRecorder(RowSink sink) : sink_(std::move(sink)) {}

void CNetRecorder::Tick(std::uint32_t bytesSent, std::uint32_t bytesReceived, std::time_t now) {
    count(bytesSent, bytesReceived, now, false);
}

void CNetRecorder::Finish(std::uint32_t bytesSent, std::uint32_t bytesReceived, std::time_t now) {
    count(bytesSent, bytesReceived, now, true);
}

void CNetRecorder::count(std::uint32_t sent, std::uint32_t received, std::time_t now, bool finish) {
    if (!started_) {
        intervalStart_ = now;
        sentAtRow_ = 0;
        receivedAtRow_ = 0;
        started_ = true;
    }
    ++ticks_;
    latestTick_ = now;
    sentNow_ = sent;
    receivedNow_ = received;
    // Nothing sent or nothing received yet: the interval starts again.
    if (sent == 0 || received == 0) {
        started_ = false;
        return;
    }
    if (!finish && ticks_ != kTicksPerRecord) return;
    ticks_ = 0;
    NetTimeRow row;
    row.start_time = NetRecordTimeText(intervalStart_);
    row.end_time = NetRecordTimeText(latestTick_);
    // Stored as signed 32-bit: a counter that went backwards shows negative.
    row.data_send = std::to_string(static_cast<std::int32_t>(sentNow_ - sentAtRow_));
    row.data_get = std::to_string(static_cast<std::int32_t>(receivedNow_ - receivedAtRow_));
    // A row the store refused is not lost: the next one covers its bytes too.
    if (!sink_ || !sink_(row)) return;
    sentAtRow_ = sentNow_;
    receivedAtRow_ = receivedNow_;
    intervalStart_ = latestTick_;
}

} // namespace nb
