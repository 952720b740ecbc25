#pragma once
// The data and time allowances of the billing cycle while a session runs:
// what is left, the notices at 80 % and 100 % (each once a cycle), and
// whether the session should end because an allowance is used up.
#include "core/dialup/usage_plan.h"
#include "core/dialup/usage_totals.h"

#include <set>
#include <string>
#include <vector>

namespace nb {

enum class AllowanceKind { Data = 0, Time = 1 };

struct AllowanceNotice {
    AllowanceKind kind = AllowanceKind::Data;
    int percent = 80;  // 80 or 100
    bool operator==(const AllowanceNotice&) const = default;
};

// How a notice is noted for its cycle: "data80", "time100".
std::string NoticeName(const AllowanceNotice& notice);

struct AllowanceTick {
    std::vector<AllowanceNotice> notices;  // due now, not given before this cycle
    bool disconnect = false;               // used up, and the plan says to end then
    std::string remaining;                 // for the page; empty without allowances
};

class CAllowanceWatch {
public:
    // At the connect or when a new cycle begins: what the cycle used before
    // now, the notices it has had, and the session's own figures so far,
    // which later ticks count from.
    void Begin(const CycleUsage& cycle, const std::vector<std::string>& noticed, std::int64_t sessionBytes,
               std::int64_t sessionSeconds);
    // Every tick, with the session's bytes and seconds since it connected.
    AllowanceTick Tick(const UsagePlan& plan, std::int64_t sessionBytes, std::int64_t sessionSeconds);

    const UsagePeriod& period() const { return period_; }

private:
    void check(AllowanceKind kind, std::int64_t used, std::int64_t limit, AllowanceTick& out);

    UsagePeriod period_;
    std::int64_t baseBytes_ = 0;
    std::int64_t baseSeconds_ = 0;
    std::int64_t sessionBytesAtBegin_ = 0;
    std::int64_t sessionSecondsAtBegin_ = 0;
    std::set<std::string> noticed_;
};

} // namespace nb
