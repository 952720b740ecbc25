#pragma once
// The built program as a child process in a folder of its own, against a
// simulated card in this process. Its milestones, message boxes and the
// card's received lines are what the tests look at.
#include "cardsim/sim_card.h"

#include <QProcess>
#include <QThread>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <string>
#include <vector>

namespace nb::test {

using namespace std::chrono_literals;

// The loose bound on the window thread's worst lateness. It looks for waits
// on the window thread, not for speed: a sanitizer build does two to three
// times the work in every step, so it is given twice the time.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr int kHeartbeatBoundMs = 500;
#else
inline constexpr int kHeartbeatBoundMs = 250;
#endif

// Looks every 50 ms until `done`; false when `limit` passes first.
template <typename Done>
bool PollUntil(Done done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        QThread::msleep(50);
    }
    return true;
}

class AppRun {
public:
    explicit AppRun(cardsim::CardState card = {});
    ~AppRun();

    // Replaces the settings file; DefaultSettingsText is a working installation.
    void WriteSettings(const std::string& text);
    std::string DefaultSettingsText() const;
    std::string SettingsPath() const { return path("settings.ini"); }

    void Start(const QStringList& extraArgs = {}, const QProcessEnvironment& extraEnv = {});
    // A second copy with the same desktop; returns its exit code (-100 on time-out).
    int RunSecondCopy(std::chrono::milliseconds limit);

    bool WaitForEvent(const std::string& line, std::chrono::milliseconds limit) const;
    bool WaitForEventCount(const std::string& line, int count, std::chrono::milliseconds limit) const;
    bool WaitForRows(const std::string& table, std::size_t count, std::chrono::milliseconds limit) const;
    bool WaitForBox(const std::string& text, std::chrono::milliseconds limit) const;
    bool WaitForCardLine(const std::string& line, std::chrono::milliseconds limit);
    void Terminate() { process_.terminate(); }
    // SIGKILL, and waits until it is gone.
    void Kill();
    qint64 Pid() const { return process_.processId(); }
    // Exit code, or -100 when it did not end in time.
    int WaitForExit(std::chrono::milliseconds limit);

    std::vector<std::string> Events() const;
    std::vector<std::string> Boxes() const;
    int CountEvent(const std::string& line) const;
    // The window thread's worst lateness since the window came up, in ms;
    // -1 before the first beat.
    int WorstLatenessMs() const;
    // The event the worst beat came after ("after [card back]"), to say
    // what held the window.
    std::string WorstLatenessAfter() const;
    // Forgets the lateness so far; returns once the window has (within a second).
    void RestartHeartbeat() const;
    // The ring's quiet spells (after the start and after a missed call) in
    // tenths of seconds, for a run that only waits them out; before Start.
    void ShortenRingQuiet() { ringSecond_ = 100ms; }
    // How long after the start or a missed call a ring counts again.
    std::chrono::milliseconds RingQuiet() const { return 5 * ringSecond_; }
    void WaitOutRingQuiet() const { QThread::msleep(RingQuiet().count()); }

    cardsim::SimCard& card() { return card_; }
    // The program's port: a link of this run's own to the card while it is
    // plugged in, gone while it is not.
    std::string PortPath() const;
    std::string DatabasePath() const;
    std::string workdir() const { return path("work"); }

    // What the program runs with: its own home, runtime, config and data folders.
    QProcessEnvironment environment() const;

private:
    std::string path(const char* name) const;

    QTemporaryDir dir_;
    cardsim::SimCard card_;
    QProcess process_;
    std::chrono::milliseconds ringSecond_ = 1s;
};

// Rows of a contact-shaped table: the MobilePhone column.
std::vector<std::string> NumbersIn(const std::string& databasePath, const std::string& table);

} // namespace nb::test
