#include "core/store/store_worker.h"

#include "core/store/history_rows.h"
#include "core/store/store_error.h"

#include <deque>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <utility>

namespace nb {

// The keys of the last rows written, by ticket: a call's length comes
// while it is the latest or nearly, so a few are enough.
struct CStoreWorker::Keys {
    static constexpr std::size_t kKept = 16;
    std::deque<std::pair<RowTicket, std::string>> written;

    void Keep(RowTicket ticket, std::string key) {
        written.emplace_back(ticket, std::move(key));
        if (written.size() > kKept) written.pop_front();
    }
    const std::string* Find(RowTicket ticket) const {
        for (const auto& [kept, key] : written)
            if (kept == ticket) return &key;
        return nullptr;
    }
};

namespace {

bool Busy(const Failure& failure) {
    const int primary = failure.code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// `step` again while the file is busy and `patience` lasts. The store's
// own busy wait paces it; the pause only keeps an immediate refusal from
// spinning.
template <class Step>
auto Patiently(std::chrono::milliseconds patience, Step step) {
    const auto until = std::chrono::steady_clock::now() + patience;
    for (;;) {
        auto result = step();
        if (result || !Busy(result.failure()) || std::chrono::steady_clock::now() >= until) return result;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

} // namespace

CStoreWorker::CStoreWorker() : keys_(std::make_shared<Keys>()) {}

void CStoreWorker::Run(std::function<void()> work) {
    // Without a thread of its own the work is still done, late rather than lost.
    if (!thread_.Post(work)) work();
}

RowTicket CStoreWorker::Append(const CDbTable& table, ContactRecord row) {
    const RowTicket ticket = ++last_;
    Run([keys = keys_, table = CDbTable(table), contacts = ContactsTable, row = std::move(row), ticket,
          patience = patience_.load()]() mutable {
        if (row.FirstName.empty() && !row.MobilePhone.empty()) {
            // A name the store cannot give is left out; the row is not.
            auto found = Patiently(patience, [&] { return contacts.Find(row.MobilePhone); });
            if (found && found.value()) row.FirstName = ContactName(*found.value());
        }
        auto added = Patiently(patience, [&] { return table.Add(row); });
        if (added) keys->Keep(ticket, std::move(added.value()));
        else StoreCode(added, 1);
    });
    return ticket;
}

void CStoreWorker::RecordLength(const CDbTable& table, RowTicket ticket, std::int64_t seconds) {
    if (ticket == kNoRow) return;
    Run([keys = keys_, table = CDbTable(table), ticket, seconds, patience = patience_.load()]() mutable {
        const std::string* key = keys->Find(ticket);
        if (!key) return;
        const auto stored = Patiently(patience, [&] { return RecordCallDuration(table, *key, seconds); });
        StoreCode(stored, 1);
    });
}

bool CStoreWorker::WaitDone(std::chrono::milliseconds limit) { return thread_.WaitIdle(limit); }

CStoreWorker& StoreWorker() {
    static CStoreWorker worker;
    return worker;
}

} // namespace nb
