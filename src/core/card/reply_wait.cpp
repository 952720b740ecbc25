/*
 * Turns the link's waits into one run with a fixed end. Next waits for a single chunk, Until
 * repeats it and shows the parser the whole buffer each time, and Pause sleeps in short steps.
 * Each of them watches the link's done flag, which ends the run early.
 */
#include "core/card/reply_wait.h"

#include <algorithm>
#include <thread>

namespace nb {
namespace {
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
constexpr milliseconds kPauseStep{20};
} // namespace

ReplyWait::ReplyWait(TransactionLink& link, const TransactionTiming& timing)
    : link_(link), chunk_(timing.chunk), hasDeadline_(timing.overall.count() > 0),
      deadline_(Clock::now() + timing.overall) {}

bool ReplyWait::pastDeadline() const { return hasDeadline_ && Clock::now() >= deadline_; }

Wake ReplyWait::Next() {
    if (link_.done.load()) return Wake::Cancelled;
    WaitResult r;
    if (hasDeadline_) {
        // Rounded up, so that 0.4 ms left becomes a wait of 1 ms and not a time-out before the
        // deadline.
        const auto left = std::chrono::ceil<milliseconds>(deadline_ - Clock::now());
        if (left.count() <= 0) return Wake::TimedOut;
        // With a chunk limit of 800 ms and 300 ms left, the wait is 300 ms.
        r = link_.Wait(chunk_.count() > 0 ? std::min(chunk_, left) : left);
    } else if (chunk_.count() > 0) {
        r = link_.Wait(chunk_);
    } else {
        r = link_.WaitForever();
    }
    // The flag may have been set during the wait; cancelling wins over data that came meanwhile.
    if (link_.done.load()) return Wake::Cancelled;
    switch (r) {
    case WaitResult::Signalled: return Wake::Data;
    case WaitResult::TimedOut: return Wake::TimedOut;
    default: return Wake::Failed;
    }
}

bool ReplyWait::Pause(milliseconds length) {
    auto end = Clock::now() + length;
    if (hasDeadline_) end = std::min(end, deadline_);
    while (!link_.done.load()) {
        const auto now = Clock::now();
        if (now >= end) return true;
        std::this_thread::sleep_for(std::min<Clock::duration>(kPauseStep, end - now));
    }
    return false;
}

const std::uint8_t* ReplyWait::Snapshot(int& n) {
    n = link_.buffer.Snapshot(snapshot_);
    return snapshot_.data();
}

Wake ReplyWait::Until(const Search& found) {
    for (;;) {
        const Wake w = Next();
        if (w != Wake::Data) return w;
        int n = 0;
        const std::uint8_t* bytes = Snapshot(n);
        if (found(bytes, n)) return Wake::Data;
    }
}

} // namespace nb
