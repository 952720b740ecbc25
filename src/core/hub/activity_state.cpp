/*
 * Maps a page's report to the card's activity state: a beginning gives the busy state for its
 * kind, an end gives idle.
 */
#include "core/hub/activity_state.h"

namespace nb {

std::optional<int> ActivityAfterReport(const ActivityEvent& report) {
    int busy = 0;
    switch (report.kind) {
    case ActivityKind::MessageSend: busy = kActivitySmsSend; break;
    case ActivityKind::MessageRead: busy = kActivitySmsRead; break;
    case ActivityKind::OutgoingCall: busy = kActivityOutgoingCall; break;
    case ActivityKind::IncomingCall: busy = kActivityAnsweredCall; break;
    case ActivityKind::Dialup: busy = kActivityDialup; break;
    // Leaves before the phase is looked at, so an unknown kind cannot produce idle even when it
    // ends.
    default: return std::nullopt;
    }
    if (report.phase == ActivityPhase::Begins) return busy;
    if (report.phase == ActivityPhase::Ends) return kActivityIdle;
    return std::nullopt;
}

} // namespace nb
