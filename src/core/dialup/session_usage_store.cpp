/*
 * Puts the recorder's work and the cycle's reads and notes on the store's worker as queued jobs.
 * Each job holds its own copy of the shared pointer, so one still waiting keeps the folder and the
 * recorder alive after the store object is gone. Reading an allowance loads the rows, drops the
 * one under way if asked, and adds up what falls in the cycle.
 */
#include "core/dialup/session_usage_store.h"

#include "core/dialup/usage_note_table.h"
#include "core/store/net_time_table.h"
#include "core/store/store_error.h"
#include "core/store/store_worker.h"

#include <utility>

namespace nb {

AllowanceStart ReadAllowanceStart(const std::string& folder, int cycleStartDay, std::time_t now,
                                  const std::string& leftOut) {
    std::vector<NetTimeRow> rows;
    // A store that cannot be read has said so; the cycle then counts from this session.
    CNetTimeTable(folder).LoadOrdered(rows);
    if (!leftOut.empty()) std::erase_if(rows, [&leftOut](const NetTimeRow& r) { return r.record_id == leftOut; });
    CUsageNoteTable notes(folder);
    const std::vector<CarrierFigure> figures = ValueOrReported(notes.CarrierFigures());
    const UsagePeriod cycle = CyclePeriod(LocalCivilTime(now), cycleStartDay);
    // Notices are looked up by the cycle's first day, so those of an earlier cycle do not count
    // for this one.
    return {CycleUsageOf(UsageIntervals(rows), cycle, figures), ValueOrReported(notes.Notices(cycle.First()))};
}

namespace {

// A caller's sink is used as it is. Otherwise the lambda owns its table, and is mutable because
// Put changes or may change it; a failed Put is passed on as an empty string.
CNetRecorder::RowSink tableSink(const std::string& folder, CNetRecorder::RowSink sink) {
    if (sink) return sink;
    return [table = CNetTimeTable(folder)](const NetTimeRow& row) mutable {
        Result<std::string> put = table.Put(row);
        return put ? put.value() : std::string();
    };
}

} // namespace

struct CSessionUsageStore::Shared {
    Shared(std::string f, CNetRecorder::RowSink sink)
        : folder(std::move(f)), recorder(tableSink(folder, std::move(sink))) {}
    // Must stay declared before the recorder: members are initialised in this order, and the
    // recorder's sink is built from the folder.
    std::string folder;
    CNetRecorder recorder;
};

CSessionUsageStore::CSessionUsageStore(std::string folder, CNetRecorder::RowSink sink)
    : shared_(std::make_shared<Shared>(folder.empty() ? std::string(".") : std::move(folder), std::move(sink))) {}

void CSessionUsageStore::Tick(std::uint32_t sent, std::uint32_t received, std::time_t now) {
    StoreWorker().Run([shared = shared_, sent, received, now] { shared->recorder.Tick(sent, received, now); });
}

void CSessionUsageStore::Finish(std::uint32_t sent, std::uint32_t received, std::time_t now) {
    StoreWorker().Run([shared = shared_, sent, received, now] { shared->recorder.Finish(sent, received, now); });
}

void CSessionUsageStore::Reset() {
    StoreWorker().Run([shared = shared_] { shared->recorder.Reset(); });
}

void CSessionUsageStore::ReadAllowance(int cycleStartDay, std::time_t now, bool wholeSession,
                                       std::function<void(AllowanceStart)> answer) {
    StoreWorker().Run([shared = shared_, cycleStartDay, now, wholeSession, answer = std::move(answer)] {
        // The row's id is asked for inside the job, not when ReadAllowance is called, so ticks
        // queued earlier have already had their effect on it.
        answer(ReadAllowanceStart(shared->folder, cycleStartDay, now,
                                  wholeSession ? shared->recorder.OpenRowId() : std::string()));
    });
}

void CSessionUsageStore::MarkNotice(const CivilDate& cycle, std::string name, std::function<void()> marked) {
    StoreWorker().Run([shared = shared_, cycle, name = std::move(name), marked = std::move(marked)] {
        StoreCode(CUsageNoteTable(shared->folder).MarkNotice(cycle, name), 1);
        marked();
    });
}

} // namespace nb
