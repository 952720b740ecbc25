#pragma once
// Sleep and resume through logind: while a data session or a call runs, a
// delay inhibitor makes the desktop wait before sleeping until the session
// and the call have ended (the usage record closed with the last counters);
// after the resume the card is looked at again. Without logind on the bus
// nothing of this happens and nothing else changes.
#include "core/platform/later_steps.h"

#include <QDBusConnection>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

namespace nb {

class CSleepWatch final : public QObject {
    Q_OBJECT

public:
    struct Handlers {
        // The desktop is about to sleep: end the data session and a call.
        std::function<void()> beforeSleep;
        std::function<void()> afterResume;
    };

    // The longest the desktop is kept from sleeping after it asked; logind's
    // own limit is five seconds unless configured otherwise.
    static constexpr int kReleaseBoundMs = 4000;

    CSleepWatch(const QDBusConnection& bus, Handlers handlers);
    // On the system bus once it has answered; where there is none it stays
    // without one, as without logind.
    explicit CSleepWatch(Handlers handlers);
    ~CSleepWatch() override;

    static std::unique_ptr<CSleepWatch> OnSystemBus(Handlers handlers) {
        return std::make_unique<CSleepWatch>(std::move(handlers));
    }

    // While busy the inhibitor is held; once not, it is let go.
    void SetBusy(bool busy);
    bool Holding() const { return fd_ >= 0; }

private slots:
    void OnPrepareForSleep(bool starting);

private:
    void boundRelease();
    void attach(const QDBusConnection& bus);
    void take();
    void release();

    QDBusConnection bus_{QString()};
    bool attached_ = false;
    Handlers handlers_;
    QTimer bound_;
    bool busy_ = false;
    bool asking_ = false;
    bool sleeping_ = false;
    int fd_ = -1;
    LaterSteps steps_;
};

} // namespace nb
