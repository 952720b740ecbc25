#pragma once
// The user's data plan: where a billing cycle starts, the allowances, and
// what the dial-up session does about them and about a dropped link.
namespace nb {

struct UsagePlan {
    int cycleStartDay = 1;         // 1..31; a shorter month starts its cycle on its last day
    int dataLimitMB = 0;           // 0: no data allowance
    int timeLimitHours = 0;        // 0: no time allowance
    bool disconnectAtLimit = false;
    bool reconnect = false;        // dial again after a drop the user did not ask for
    bool HasAllowance() const { return dataLimitMB > 0 || timeLimitHours > 0; }
    bool operator==(const UsagePlan&) const = default;
};

inline constexpr int kMaxCycleStartDay = 31;
inline constexpr int kMaxDataLimitMB = 10000000;
inline constexpr int kMaxTimeLimitHours = 744;  // a month of 31 days

} // namespace nb
