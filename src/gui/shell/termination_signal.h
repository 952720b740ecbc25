#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C in a terminal) become a close
// request on the UI thread, so the program ends through its close sequence:
// a call is hung up, a data connection ended, the port closed.
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace nb {

class CTerminationSignal final : public QObject {
public:
    explicit CTerminationSignal(std::function<void()> onSignal);
    ~CTerminationSignal() override;

private:
    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace nb
