#pragma once
// One long-lived thread for what the windows ask of db1.mdb, run in the
// order it was handed over, so that a locked or slow store holds up only
// the work, never a window: the history rows of calls and sent messages,
// and the reads and writes the windows start (a contact added from a list,
// a conversation loaded), each after every row handed over before it.
// A history row that finds the file busy (another program holds it) is
// tried again until the worker's patience is spent; any other failure is
// told in the store's words and the row is left out (a read-only file, a
// full disk).
#include "core/platform/task_thread.h"
#include "core/store/db_table.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace nb {

// Names a row handed to the worker, before and after it is written.
using RowTicket = std::uint64_t;
inline constexpr RowTicket kNoRow = 0;

class CStoreWorker {
public:
    static constexpr std::chrono::seconds kBusyPatience{30};

    CStoreWorker();

    // Appends `row` to `table`; a row without a name gets the phone-book
    // name of its number.
    RowTicket Append(const CDbTable& table, ContactRecord row);
    // Stores a call's length in the row of `ticket` once that is written;
    // a row never written, or deleted meanwhile, is left as it is.
    void RecordLength(const CDbTable& table, RowTicket ticket, std::int64_t seconds);
    // Runs `work` after everything handed over before it. It must hold
    // (share) what it touches and answer by a message.
    void Run(std::function<void()> work);
    // Waits up to `limit` until everything handed over so far is done: a
    // close must not drop a row it was handed.
    bool WaitDone(std::chrono::milliseconds limit);

    // Each step of a row is given this long, at most, to find the file free.
    void SetBusyPatience(std::chrono::milliseconds patience) { patience_ = patience; }

private:
    struct Keys;  // touched by the worker's thread alone

    std::shared_ptr<Keys> keys_;
    std::atomic<RowTicket> last_{kNoRow};
    std::atomic<std::chrono::milliseconds> patience_{kBusyPatience};
    TaskThread thread_;
};

// The process's worker.
CStoreWorker& StoreWorker();

} // namespace nb
