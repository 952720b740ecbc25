#pragma once
// The running time of a connected call, "%H:%M:%S" (hours modulo 24), shown
// in one field and refreshed by a timer.
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <ctime>
#include <optional>
#include <functional>

class QLineEdit;

namespace nb {

class CCallDuration final : public QObject {
public:
    using Clock = std::function<std::time_t()>;

    explicit CCallDuration(QLineEdit* field);

    // Tests set the time.
    void SetClock(Clock clock) { clock_ = std::move(clock); }
    // The call has connected: counts from now, refreshed every `intervalMs`.
    void Start(int intervalMs);
    void Stop() { timer_.stop(); }
    // Shows the time since the start; nothing before a call has connected.
    void Refresh();
    void Clear();
    // Seconds since the call connected; nothing before it has.
    std::optional<std::int64_t> Elapsed() const;

private:
    QLineEdit* field_;
    Clock clock_;
    std::time_t start_ = 0;
    bool started_ = false;
    QTimer timer_;
};

} // namespace nb
