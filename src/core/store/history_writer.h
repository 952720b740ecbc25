#pragma once
// The history rows of calls and sent messages, written on one long-lived
// thread in the order they were handed over, so that a locked or slow
// store holds up only the rows, never the window. A step that finds the
// file busy (another program holds it) is tried again until the writer's
// patience is spent; any other failure is told in the store's words and
// the row is left out (a read-only file, a full disk).
#include "core/platform/task_thread.h"
#include "core/store/db_table.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

namespace nb {

// Names a row handed to the writer, before and after it is written.
using RowTicket = std::uint64_t;
inline constexpr RowTicket kNoRow = 0;

class CHistoryWriter {
public:
    static constexpr std::chrono::seconds kBusyPatience{30};

    CHistoryWriter();

    // Appends `row` to `table`; a row without a name gets the phone-book
    // name of its number.
    RowTicket Append(const CDbTable& table, ContactRecord row);
    // Stores a call's length in the row of `ticket` once that is written;
    // a row never written, or deleted meanwhile, is left as it is.
    void RecordLength(const CDbTable& table, RowTicket ticket, std::int64_t seconds);
    // Waits up to `limit` until everything handed over so far is written
    // or given up: a close must not drop a row it was handed.
    bool WaitWritten(std::chrono::milliseconds limit);

    // Each step is given this long, at most, to find the file free.
    void SetBusyPatience(std::chrono::milliseconds patience) { patience_ = patience; }

private:
    struct Keys;  // touched by the writer's thread alone
    void Post(std::function<void()> step);

    std::shared_ptr<Keys> keys_;
    std::atomic<RowTicket> last_{kNoRow};
    std::atomic<std::chrono::milliseconds> patience_{kBusyPatience};
    TaskThread thread_;
};

// The process's writer.
CHistoryWriter& HistoryWriter();

} // namespace nb
