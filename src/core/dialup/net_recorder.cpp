#include "core/dialup/net_recorder.h"

#include <utility>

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

void CNetRecorder::Reset() {
    started_ = false;
    openId_.clear();
    openStored_ = false;
}

void CNetRecorder::count(std::uint32_t sent, std::uint32_t received, std::time_t now, bool finish) {
    if (!started_) {
        intervalStart_ = now;
        sentAtRow_ = 0;
        receivedAtRow_ = 0;
        started_ = true;
        // A row stored for an interval that started again is the new one's.
        openStored_ = false;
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
    if (!finish && ticks_ != kTicksPerRecord) {
        // By the clock, not the ticks, so hurried ticks write no more often;
        // a clock set back rewrites at once.
        if (openStored_ && now >= storedAt_ && now - storedAt_ < kSecondsPerRewrite) return;
        // A refused store is tried again at the next rewrite.
        store();
        openStored_ = true;
        storedAt_ = now;
        return;
    }
    ticks_ = 0;
    // A row the store refused is not lost: the next one covers its bytes too.
    if (!store()) return;
    openId_.clear();
    openStored_ = false;
    sentAtRow_ = sentNow_;
    receivedAtRow_ = receivedNow_;
    intervalStart_ = latestTick_;
}

bool CNetRecorder::store() {
    NetTimeRow row;
    row.record_id = openId_;
    row.start_time = NetRecordTimeText(intervalStart_);
    row.end_time = NetRecordTimeText(latestTick_);
    // Stored as signed 32-bit: a counter that went backwards shows negative.
    row.data_send = std::to_string(static_cast<std::int32_t>(sentNow_ - sentAtRow_));
    row.data_get = std::to_string(static_cast<std::int32_t>(receivedNow_ - receivedAtRow_));
    std::string id = sink_ ? sink_(row) : std::string();
    if (id.empty()) return false;
    openId_ = std::move(id);
    return true;
}

} // namespace nb
