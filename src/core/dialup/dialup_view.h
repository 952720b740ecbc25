#pragma once
// What the dial-up page shows for its session. The session decides; the
// page only puts texts and states on the screen. Every call comes on the
// window thread.
#include "core/dialup/traffic_tick.h"

#include <functional>
#include <string>

namespace nb {

class DialupView {
public:
    virtual ~DialupView() = default;

    virtual void SetStatusText(const std::string& text) = 0;
    virtual void ShowStatusLine(bool shown) = 0;
    // "拨号" and "断开".
    virtual void EnableButtons(bool dial, bool hangUp) = 0;
    // Connection time, bytes and rates.
    virtual void ShowFigures(const TrafficTexts& texts) = 0;
    // Timer 5: the page calls DialupSession::OnTick every 1000 ms until stopped.
    virtual void StartTickTimer() = 0;
    virtual void StopTickTimer() = 0;
    virtual void SetWaitCursor(bool busy) = 0;
    // Shows the low-signal question and returns at once; `answered(true)`
    // comes only for "继续", `answered(false)` for any other end.
    virtual void AskLowSignal(std::function<void(bool)> answered) = 0;
    // Shows the dial prompt and returns at once; it stays up until EndDialPrompt.
    virtual void RunDialPrompt() = 0;
    // Shown at once (UM_PROMPT_TEXT).
    virtual void SetPromptText(const std::string& text) = 0;
    virtual void EndDialPrompt() = 0;
    // The card entry cannot be used: the main window closes.
    virtual void CloseMainWindow() = 0;
    // What is left of the cycle's allowances while connected; empty: nothing to show.
    virtual void ShowAllowance(const std::string& remaining) { (void)remaining; }
    // The countdown to the next automatic dial with its "停止"; empty: hidden.
    virtual void ShowReconnect(const std::string& countdown) { (void)countdown; }
};

} // namespace nb
