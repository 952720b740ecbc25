#include "core/store/store_worker.h"

#include "core/platform/translate.h"
#include "core/store/history_rows.h"
#include "core/store/store_error.h"

#include <deque>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <utility>

namespace nb {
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

// A history row, or the length of a call whose row is written, that waits
// for room on the disk.
struct KeptWrite {
    CDbTable table;
    RowTicket ticket = kNoRow;
    std::optional<ContactRecord> row; // none: the length alone
    std::int64_t seconds = 0;
};

} // namespace

struct CStoreWorker::Book {
    // The keys of the last rows written, by ticket: a call's length comes
    // while it is the latest or nearly, so a few are enough.
    static constexpr std::size_t kRemembered = 16;
    std::deque<std::pair<RowTicket, std::string>> written;
    // What the disk had no room for, in the order it was handed over.
    std::deque<KeptWrite> waiting;
    std::atomic<std::size_t> waitingCount{0};
    bool told = false;
    bool retryPlanned = false;

    void Remember(RowTicket ticket, std::string key) {
        written.emplace_back(ticket, std::move(key));
        if (written.size() > kRemembered) written.pop_front();
    }
    const std::string* KeyOf(RowTicket ticket) const {
        for (const auto& [kept, key] : written)
            if (kept == ticket) return &key;
        return nullptr;
    }
    ContactRecord* WaitingRow(RowTicket ticket) {
        for (KeptWrite& kept : waiting)
            if (kept.ticket == ticket && kept.row) return &*kept.row;
        return nullptr;
    }

    // False when the disk has no room for it; any other failure is told and
    // the write left out.
    bool Write(KeptWrite& kept, std::chrono::milliseconds patience) {
        if (kept.row) {
            auto added = Patiently(patience, [&] { return kept.table.Add(*kept.row); });
            if (!added) return Refused(added.failure());
            Remember(kept.ticket, std::move(added.value()));
            return true;
        }
        const std::string* key = KeyOf(kept.ticket);
        if (!key) return true;
        const auto stored = Patiently(patience, [&] { return RecordCallDuration(kept.table, *key, kept.seconds); });
        return stored || Refused(stored.failure());
    }
    bool Refused(const StoreError& failure) {
        if (!DiskFull(failure)) {
            StoreCode(failure, OnStoreFailure::Return);
            return true;
        }
        if (!told) {
            told = true;
            ReportStoreFailure({failure.code, Tr("CStoreWorker",
                                                 "磁盘已满，通话和短信记录暂时无法保存。"
                                                 "磁盘有空余空间后将自动保存。")});
        }
        return false;
    }

    // Behind what already waits: rows of a table keep their order.
    void Hand(KeptWrite kept, std::chrono::milliseconds patience) {
        if (!waiting.empty() || !Write(kept, patience)) waiting.push_back(std::move(kept));
        waitingCount = waiting.size();
    }
    void WriteWaiting(std::chrono::milliseconds patience) {
        while (!waiting.empty() && Write(waiting.front(), patience)) waiting.pop_front();
        if (waiting.empty()) told = false;
        waitingCount = waiting.size();
    }
};

CStoreWorker::CStoreWorker() : book_(std::make_shared<Book>()), thread_(std::make_shared<TaskThread>()) {}

void CStoreWorker::RunJob(const std::shared_ptr<Book>& book, const std::weak_ptr<TaskThread>& thread, Pace pace,
                          const Job& job) {
    book->WriteWaiting(pace.patience);
    if (job) job(*book, pace.patience);
    if (book->waiting.empty() || book->retryPlanned) return;
    if (const auto tasks = thread.lock()) {
        book->retryPlanned = tasks->PostAfter(pace.retry, [book, thread, pace] {
            book->retryPlanned = false;
            RunJob(book, thread, pace, nullptr);
        });
    }
}

void CStoreWorker::Post(Job job) {
    auto task = [book = book_, thread = std::weak_ptr<TaskThread>(thread_), pace = Pace{patience_, retry_},
                 job = std::move(job)] { RunJob(book, thread, pace, job); };
    // Without a thread of its own the work is still done, late rather than lost.
    if (!thread_->Post(task)) task();
}

void CStoreWorker::Run(std::function<void()> work) {
    Post([work = std::move(work)](Book&, std::chrono::milliseconds) { work(); });
}

RowTicket CStoreWorker::Append(const CDbTable& table, ContactRecord row) {
    const RowTicket ticket = ++last_;
    Post([table = CDbTable(table), contacts = ContactsTable, row = std::move(row), ticket](
             Book& book, std::chrono::milliseconds patience) mutable {
        if (row.FirstName.empty() && !row.MobilePhone.empty()) {
            // A name the store cannot give is left out; the row is not.
            auto found = Patiently(patience, [&] { return contacts.Find(row.MobilePhone); });
            if (found && found.value()) row.FirstName = ContactName(*found.value());
        }
        book.Hand({std::move(table), ticket, std::move(row)}, patience);
    });
    return ticket;
}

void CStoreWorker::RecordLength(const CDbTable& table, RowTicket ticket, std::int64_t seconds) {
    if (ticket == kNoRow) return;
    Post([table = CDbTable(table), ticket, seconds](Book& book, std::chrono::milliseconds patience) mutable {
        if (ContactRecord* row = book.WaitingRow(ticket)) row->Notes = CallDurationText(seconds);
        else if (book.KeyOf(ticket)) book.Hand({std::move(table), ticket, std::nullopt, seconds}, patience);
    });
}

bool CStoreWorker::WaitDone(std::chrono::milliseconds limit) { return thread_->WaitIdle(limit); }

std::optional<std::size_t> CStoreWorker::WriteKept(std::chrono::milliseconds limit) {
    Post(nullptr);
    if (!WaitDone(limit)) return std::nullopt;
    return book_->waitingCount.load();
}

CStoreWorker& StoreWorker() {
    static CStoreWorker worker;
    return worker;
}

} // namespace nb
