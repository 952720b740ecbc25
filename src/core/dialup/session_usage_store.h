#pragma once
// What a data session keeps in db1.mdb and reads back from it, done on the
// store's worker in the order asked, so that a locked or slow file holds up
// only the rows, never the window: the usage rows of its recorder, what the
// billing cycle used before (for the allowances) and the notices the cycle
// has had. The recorder lives on the worker, which alone knows the id of
// the row under way. Answers are called on the worker's thread.
#include "core/dialup/net_recorder.h"
#include "core/dialup/usage_totals.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nb {

// What the allowances of a cycle start from.
struct AllowanceStart {
    CycleUsage cycle;                  // what the cycle used before now
    std::vector<std::string> noticed;  // the notices it has had
};

// The cycle of `now` as the records and notes in `folder` hold it, leaving
// out the row `leftOut` (none when empty). A store that cannot be read says
// so; the cycle then counts from nothing.
AllowanceStart ReadAllowanceStart(const std::string& folder, int cycleStartDay, std::time_t now,
                                  const std::string& leftOut);

class CSessionUsageStore {
public:
    // `folder` holds db1.mdb; `sink` is where the rows go, empty: its
    // table net_time_record.
    CSessionUsageStore(std::string folder, CNetRecorder::RowSink sink);

    // As CNetRecorder's, after what was asked before.
    void Tick(std::uint32_t bytesSent, std::uint32_t bytesReceived, std::time_t now);
    void Finish(std::uint32_t bytesSent, std::uint32_t bytesReceived, std::time_t now);
    void Reset();

    // The cycle of `now` as stored once the rows asked for before are in;
    // `wholeSession`: the row under way is left out, as the session counts
    // all of its own bytes.
    void ReadAllowance(int cycleStartDay, std::time_t now, bool wholeSession,
                       std::function<void(AllowanceStart)> answer);
    // Notes that `cycle` had the notice `name`, then `marked` (whether or
    // not the store took it: a refusal is told in the store's words).
    void MarkNotice(const CivilDate& cycle, std::string name, std::function<void()> marked);

private:
    struct Shared;  // touched by the worker's thread alone

    std::shared_ptr<Shared> shared_;
};

} // namespace nb
