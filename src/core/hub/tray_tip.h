#pragma once
// The tray icon's tooltip: the card's state at a glance, without opening
// the window.
#include <string>

namespace nb {

struct TrayTipState {
    int signalBars = -1;       // 0..8; -1 before the first reading
    bool cardUsable = true;
    std::string cardProblem;   // why not, when it is not
    bool connected = false;
    int unread = 0;            // received messages not shown yet
};

std::string TrayTip(const TrayTipState& state);

} // namespace nb
