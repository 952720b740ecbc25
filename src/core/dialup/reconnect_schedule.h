#pragma once
// Dialling again after a drop the user did not ask for: the waits before
// each try (5, 10, 30, 60 s, then 60 s again), at most ten tries, counted
// down a second at a time. A connection that stays up a while starts the
// series afresh; one that drops at once goes on with the next wait.
#include <chrono>
#include <string>
#include <vector>

namespace nb {

struct ReconnectTimings {
    std::vector<std::chrono::seconds> waits{std::chrono::seconds(5), std::chrono::seconds(10),
                                            std::chrono::seconds(30), std::chrono::seconds(60)};
    int tries = 10;
    std::chrono::seconds stableAfter{60};  // up this long: the next drop starts a new series
};

// pppd's exit status for a login the network refused: dialling again
// with the same account would only be refused again.
bool IsRefusedLogin(int dialError);

class CReconnectSchedule {
public:
    explicit CReconnectSchedule(ReconnectTimings timings = {}) : timings_(std::move(timings)) {}

    // The link dropped after being up for `upFor`. False when no try is left.
    bool OnDrop(std::chrono::seconds upFor);
    // A try of the series did not connect. False when no try is left.
    bool OnFailedTry();
    // The user's own dial or "停止", a refused login, the program closing.
    void Stop();
    // A second has passed while waiting: true when the next try is due.
    bool Tick();
    // The card is busy with a call or a message: the try waits another second.
    void Postpone();
    // The try that is due begins.
    void TryBegins();

    bool waiting() const { return secondsLeft_ >= 0; }
    // A try of the series is being dialled.
    bool trying() const { return trying_; }
    // "5 秒后重新拨号（第 1 次，共 10 次）", or empty when not waiting.
    std::string Text() const;

private:
    bool next();

    ReconnectTimings timings_;
    int triesMade_ = 0;
    int secondsLeft_ = -1;
    bool trying_ = false;
};

} // namespace nb
