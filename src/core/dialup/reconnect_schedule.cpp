/*
 * Counts down to each redial and limits how many are made. A drop or a failed try sets the next
 * wait, Tick runs it down, and TryBegins ends the wait and counts the try. Nothing here dials; the
 * caller acts on the results.
 */
#include "core/dialup/reconnect_schedule.h"

#include "core/dialup/dial_errors.h"
#include "core/platform/translate.h"

#include <algorithm>

namespace nb {
namespace {

constexpr int kRefusedLoginStatus = 19;

} // namespace

bool IsRefusedLogin(int dialError) { return dialError == kDialExitBase + kRefusedLoginStatus; }

// With the default waits, triesMade_ 0 gives 5 s, and 3 to 9 all give the last, 60 s; at 10 the
// series stops. A wait is at least 1 s.
bool CReconnectSchedule::next() {
    trying_ = false;
    if (triesMade_ >= timings_.tries || timings_.waits.empty()) {
        Stop();
        return false;
    }
    const std::size_t step = std::min<std::size_t>(triesMade_, timings_.waits.size() - 1);
    secondsLeft_ = static_cast<int>(std::max<std::int64_t>(timings_.waits[step].count(), 1));
    return true;
}

bool CReconnectSchedule::OnDrop(std::chrono::seconds upFor) {
    if (upFor >= timings_.stableAfter) triesMade_ = 0;
    return next();
}

bool CReconnectSchedule::OnFailedTry() { return next(); }

void CReconnectSchedule::Stop() {
    triesMade_ = 0;
    secondsLeft_ = -1;
    trying_ = false;
}

// Stays true on later calls until TryBegins, Postpone or Stop changes the count.
bool CReconnectSchedule::Tick() {
    if (!waiting()) return false;
    if (secondsLeft_ > 0) --secondsLeft_;
    return secondsLeft_ == 0;
}

void CReconnectSchedule::Postpone() {
    if (waiting()) secondsLeft_ = 1;
}

void CReconnectSchedule::TryBegins() {
    secondsLeft_ = -1;
    ++triesMade_;
    trying_ = true;
}

std::string CReconnectSchedule::Text() const {
    if (!waiting()) return {};
    std::string text = Tr("ReconnectSchedule", "%1 秒后重新拨号（第 %2 次，共 %3 次）");
    text = WithArg(text, std::to_string(secondsLeft_));
    // WithArg fills the first "%1" it finds; the later places are numbered on.
    for (const auto& [mark, value] : {std::pair{"%2", triesMade_ + 1}, std::pair{"%3", timings_.tries}})
        if (const auto at = text.find(mark); at != std::string::npos) text.replace(at, 2, std::to_string(value));
    return text;
}

} // namespace nb
