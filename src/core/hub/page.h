#pragma once
// A page the main window shows inside its skin's page frame. Each real page
// (message send and read, dial pad, incoming call, dial-up, history chooser)
// is adapted to this so the window hosts them all alike.
#include "core/platform/window_message.h"

#include <functional>
#include <string>

class QWidget;

namespace nb {

class CPage {
public:
    virtual ~CPage() = default;
    virtual QWidget* Widget() = 0;
    // Where the main window posts the page's messages.
    virtual HWND Handle() const = 0;
    // Runs each time before the page is shown.
    virtual void Prepare() {}
    // The page's own step when it is taken off the screen.
    virtual void OnHidden() {}
};

// What the main window asks the dial-up page besides hosting it.
class CDialupControl {
public:
    virtual ~CDialupControl() = default;
    virtual bool Connected() const = 0;
    // `shown(false)` when the page cannot be shown now (its card entry is
    // not ready); it may come later, from the event loop.
    virtual void OnShow(std::function<void(bool)> shown) = 0;
};

// The controls a request from the command line works on the message send
// page, as a user would; the number and text arrive as UM_SMS_COMPOSE.
class CSmsSendRemote {
public:
    virtual ~CSmsSendRemote() = default;
    // A message the user has begun and not sent.
    virtual bool HoldsDraft() const = 0;
    // "发送". False when no send started; the status line says why.
    virtual bool PressSend() = 0;
    virtual std::string StatusLine() const = 0;
    // The last send ended with the card reporting it sent.
    virtual bool LastSendSucceeded() const = 0;
};

// The same for the dial-up page's "拨号".
class CDialupRemote {
public:
    virtual ~CDialupRemote() = default;
    // Starts the dial and returns. While Dialling() the outcome is still to
    // come: UM_NET_STATE once connected, or UM_ACTIVITY (dial-up, ends) when
    // the dial failed or never started (the low-signal question declined).
    virtual void PressDial() = 0;
    virtual bool Dialling() const = 0;
    virtual std::string StatusLine() const = 0;
};

} // namespace nb
