/*
 * Measures a cycle's use against the plan's data and time allowances, and says which notices are
 * due, what is left and whether to disconnect. Begin takes the stored use and the session's
 * figures at that moment; each Tick adds what the session has grown by since. The set of notice
 * names keeps one from being given twice and is replaced by the next Begin.
 */
#include "core/dialup/usage_allowance.h"

#include "core/platform/translate.h"

#include <algorithm>

namespace nb {

// Gives names such as "data80" and "time100". The list passed to Begin must use the same form, or
// a notice already given comes up again.
std::string NoticeName(const AllowanceNotice& n) {
    return (n.kind == AllowanceKind::Data ? "data" : "time") + std::to_string(n.percent);
}

void CAllowanceWatch::Begin(const CycleUsage& cycle, const std::vector<std::string>& noticed,
                            std::int64_t sessionBytes, std::int64_t sessionSeconds) {
    period_ = cycle.period;
    baseBytes_ = cycle.countedBytes;
    baseSeconds_ = cycle.recorded.seconds;
    sessionBytesAtBegin_ = sessionBytes;
    sessionSecondsAtBegin_ = sessionSeconds;
    noticed_ = std::set<std::string>(noticed.begin(), noticed.end());
}

void CAllowanceWatch::check(AllowanceKind kind, std::int64_t used, std::int64_t limit, AllowanceTick& out) {
    const bool full = used >= limit;
    // 80 percent without fractions: with a limit of 1000, 799 gives 3995 against 4000 and is not
    // enough, 800 is.
    const bool most = used * 5 >= limit * 4;
    const AllowanceNotice at80{kind, 80}, at100{kind, 100};
    if (full) {
        // insert reports true only for a name not yet in the set, so testing and marking are one
        // step.
        if (noticed_.insert(NoticeName(at100)).second) out.notices.push_back(at100);
        // Past the allowance, a warning that it is near says nothing more.
        noticed_.insert(NoticeName(at80));
    } else if (most && noticed_.insert(NoticeName(at80)).second) {
        out.notices.push_back(at80);
    }
}

AllowanceTick CAllowanceWatch::Tick(const UsagePlan& plan, std::int64_t sessionBytes, std::int64_t sessionSeconds) {
    AllowanceTick out;
    // With 700 stored, 50 at Begin and 80 now, the use is 730. A session figure below the one at
    // Begin adds 0 and does not reduce the stored use.
    const std::int64_t bytes = baseBytes_ + std::max<std::int64_t>(sessionBytes - sessionBytesAtBegin_, 0);
    const std::int64_t seconds = baseSeconds_ + std::max<std::int64_t>(sessionSeconds - sessionSecondsAtBegin_, 0);
    std::vector<std::string> left;
    // A limit of 0 or less means no allowance of this kind: no notice, no text and no disconnect
    // from it.
    if (plan.dataLimitMB > 0) {
        const std::int64_t limit = std::int64_t{plan.dataLimitMB} * kBytesPerMB;
        check(AllowanceKind::Data, bytes, limit, out);
        left.push_back(bytes >= limit ? Tr("UsageAllowance", "流量已用完")
                                      : WithArg(Tr("UsageAllowance", "剩余流量 %1"), MegabytesText(limit - bytes)));
        // Unlike a notice, this is set again on each tick while the allowance is used up, and
        // either kind is enough.
        out.disconnect = out.disconnect || (plan.disconnectAtLimit && bytes >= limit);
    }
    if (plan.timeLimitHours > 0) {
        const std::int64_t limit = std::int64_t{plan.timeLimitHours} * 3600;
        check(AllowanceKind::Time, seconds, limit, out);
        left.push_back(seconds >= limit ? Tr("UsageAllowance", "时间已用完")
                                        : WithArg(Tr("UsageAllowance", "剩余时间 %1"), DurationText(limit - seconds)));
        out.disconnect = out.disconnect || (plan.disconnectAtLimit && seconds >= limit);
    }
    for (const std::string& part : left) out.remaining += (out.remaining.empty() ? "" : "  ") + part;
    return out;
}

} // namespace nb
