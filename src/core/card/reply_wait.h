#pragma once
// The wait of a transaction's run: for the next chunk, within the chunk
// limit and what is left of the run's overall limit.
#include "core/card/at_command.h"
#include "core/card/transaction_timing.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace nb {

enum class Wake { Data, TimedOut, Failed, Cancelled };

class ReplyWait {
public:
    // The overall limit counts from here.
    ReplyWait(TransactionLink& link, const TransactionTiming& timing);

    // Next chunk, or why there is none. A run past its overall limit
    // reports TimedOut, exactly as a silent card would.
    Wake Next();
    // Sleeps, waking early only to end; false when the run was cancelled
    // or its overall limit passed meanwhile.
    bool Pause(std::chrono::milliseconds length);
    // Changes the chunk limit for the rest of the run (zero: none).
    void SetChunkLimit(std::chrono::milliseconds limit) { chunk_ = limit; }

    // Waits for chunks until `found` accepts a snapshot of the buffer;
    // Data when it did, else why the wait ended.
    using Search = std::function<bool(const std::uint8_t* bytes, int n)>;
    Wake Until(const Search& found);
    // A fresh snapshot of the client's buffer, valid until the next one.
    const std::uint8_t* Snapshot(int& n);

private:
    bool pastDeadline() const;
    TransactionLink& link_;
    std::chrono::milliseconds chunk_;
    bool hasDeadline_;
    std::chrono::steady_clock::time_point deadline_;
    std::vector<std::uint8_t> snapshot_;
};

} // namespace nb
