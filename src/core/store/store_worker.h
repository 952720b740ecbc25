#pragma once
// One long-lived thread for what the windows ask of db1.mdb, run in the
// order it was handed over, so that a locked or slow store holds up only
// the work, never a window: the history rows of calls and sent messages,
// and the reads and writes the windows start (a contact added from a list,
// a conversation loaded), each after every row handed over before it.
// A history row that finds the file busy (another program holds it) is
// tried again until the worker's patience is spent. A row the disk has no
// room for is kept, in its order, and written before the next work and
// every little while until there is room; the user is told once. Any other
// failure is told in the store's words and the row is left out (a
// read-only file).
#include "core/platform/task_thread.h"
#include "core/store/db_table.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace nb {

// Names a row handed to the worker, before and after it is written.
using RowTicket = std::uint64_t;
inline constexpr RowTicket kNoRow = 0;

class CStoreWorker {
public:
    static constexpr std::chrono::seconds kBusyPatience{30};
    static constexpr std::chrono::seconds kRoomRetry{30};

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
    // close must not drop a row it was handed. Rows kept for want of room
    // count as done.
    bool WaitDone(std::chrono::milliseconds limit);
    // The close's last try at the rows kept for want of room, waiting up to
    // `limit` as WaitDone: how many are still not written, or nullopt when
    // the worker did not finish in time.
    std::optional<std::size_t> WriteKept(std::chrono::milliseconds limit);

    // Each step of a row is given this long, at most, to find the file free.
    void SetBusyPatience(std::chrono::milliseconds patience) { patience_ = patience; }
    // How long a row kept for want of room waits before its next try.
    void SetRoomRetry(std::chrono::milliseconds pause) { retry_ = pause; }

private:
    struct Book; // touched by the worker's thread alone
    using Job = std::function<void(Book&, std::chrono::milliseconds patience)>;
    struct Pace {
        std::chrono::milliseconds patience;
        std::chrono::milliseconds retry;
    };

    // Runs `job` on the worker after the rows kept for want of room.
    void Post(Job job);
    static void RunJob(const std::shared_ptr<Book>& book, const std::weak_ptr<TaskThread>& thread, Pace pace,
                       const Job& job);

    std::shared_ptr<Book> book_;
    std::atomic<RowTicket> last_{kNoRow};
    std::atomic<std::chrono::milliseconds> patience_{kBusyPatience};
    std::atomic<std::chrono::milliseconds> retry_{kRoomRetry};
    // Shared so that a retry planned by the worker itself never outlives it.
    std::shared_ptr<TaskThread> thread_;
};

// The process's worker.
CStoreWorker& StoreWorker();

} // namespace nb
