#pragma once
// The usage record of data connections: a row every 150 ticks and a last
// one at hang-up, each covering the interval since the row before, its
// start_time the end_time of that row. Each row is first stored at its
// interval's first counted tick and rewritten every few seconds until it is
// closed, so a session the program never saw end (a crash, a kill) still
// has its row, short of those few seconds at most.
#include "core/store/net_time_table.h"

#include <cstdint>
#include <ctime>
#include <functional>

namespace nb {

inline constexpr int kTicksPerRecord = 150;
// How often the row under way is rewritten, in seconds: what a killed run can lose.
inline constexpr int kSecondsPerRewrite = 5;

// "%Y:%m:%d,%H:%M:%S" in local time.
std::string NetRecordTimeText(std::time_t t);

class CNetRecorder {
public:
    // Stores a row: a new one when its record_id is empty, else the row of
    // that record_id rewritten. Gives the row's record_id; empty: refused.
    using RowSink = std::function<std::string(const NetTimeRow&)>;

    explicit CNetRecorder(RowSink sink);

    // Every tick, with the counters just read.
    void Tick(std::uint32_t bytesSent, std::uint32_t bytesReceived, std::time_t now);
    // At every hang-up, with the counters read just before it.
    void Finish(std::uint32_t bytesSent, std::uint32_t bytesReceived, std::time_t now);
    // After a normal hang-up: the next tick starts a new interval.
    void Reset();
    // The stored row of the interval under way; empty: none yet.
    const std::string& OpenRowId() const { return openId_; }

private:
    void count(std::uint32_t sent, std::uint32_t received, std::time_t now, bool finish);
    bool store();

    RowSink sink_;
    std::int32_t ticks_ = 0;
    bool started_ = false;
    std::uint32_t receivedAtRow_ = 0;
    std::uint32_t receivedNow_ = 0;
    std::uint32_t sentAtRow_ = 0;
    std::uint32_t sentNow_ = 0;
    std::time_t intervalStart_ = 0;
    std::time_t latestTick_ = 0;
    std::string openId_;
    bool openStored_ = false;  // the row under way was stored (or tried) at storedAt_
    std::time_t storedAt_ = 0;
};

} // namespace nb
