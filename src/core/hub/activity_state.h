#pragma once
// What the card is busy with, and which page the main window shows. The
// values are the ones pages report and tests see; most user actions wait
// for kIdle.
#include "core/message_events.h"

#include <optional>

namespace nb {

enum Activity : int {
    kActivitySmsSend = 1,
    kActivitySmsRead = 2,
    kActivityStartupCount = 3,
    kActivityOutgoingCall = 4,
    kActivityAnsweredCall = 5,
    kActivityDialup = 6,
    kActivityRinging = 7,
    kActivityVolumeQuery = 9,
    kActivityIdle = 10,
};

enum Page : int {
    kPageSmsSend = 1,
    kPageSmsRead = 2,
    kPageCall = 4,
    kPageIncomingCall = 5,
    kPageDialup = 7,
    kPageHome = 8,
    kPageHistoryChooser = 9,
};

// The state a UM_ACTIVITY report leads to; nothing for a kind or phase
// that no page sends.
std::optional<int> ActivityAfterReport(const ActivityEvent& report);

} // namespace nb
