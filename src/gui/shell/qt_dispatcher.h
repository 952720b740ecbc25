#pragma once
// The Qt binding of the message layer: tasks run on the thread of the
// application object, through its event loop.
#include "core/platform/window_message.h"

#include <QObject>

namespace nb {

class QtDispatcher final : public QObject, public Dispatcher {
public:
    // The one dispatcher of the UI thread; create the QApplication first.
    static QtDispatcher& Instance();

    void Post(std::function<void()> task) override;
    void PostAfter(std::chrono::milliseconds delay, std::function<void()> task) override;
    bool IsCurrentThread() const override;

private:
    QtDispatcher();
};

// Registers a window with the UI thread's dispatcher for the window's life.
class QtWindowRegistration : public WindowRegistration {
public:
    explicit QtWindowRegistration(MessageTarget& target)
        : WindowRegistration(target, QtDispatcher::Instance()) {}
};

} // namespace nb
