#include "core/hub/activity_state.h"

namespace nb {

std::optional<int> ActivityAfterReport(WPARAM kind, LPARAM phase) {
    int busy = 0;
    switch (kind) {
    case 1: busy = kActivitySmsSend; break;
    case 2: busy = kActivitySmsRead; break;
    case 3: busy = kActivityOutgoingCall; break;
    case 4: busy = kActivityAnsweredCall; break;
    case 6: busy = kActivityDialup; break;
    default: return std::nullopt;
    }
    if (phase == kActivityBegins) return busy;
    if (phase == kActivityEnds) return kActivityIdle;
    return std::nullopt;
}

} // namespace nb
