/*
 * Lets environment variables watch and steer the program under test. Event remembers the latest
 * line under a lock and, when a log is asked for, passes it to the files' thread; the heartbeat
 * reads that same line to say what a late tick came after. The message box hook and the PIN timer
 * answer in the user's place. The remaining functions replace a pause, a clock, a path or a
 * program when their variable is set, and otherwise give back the normal value or an empty one.
 */
#include "gui/testhooks/test_hooks.h"

#include "gui/pages/pin_dlg.h"
#include "gui/testhooks/hook_files.h"
#include "gui/skin/message_box.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>

namespace nb::testhooks {
namespace {

// A variable set to nothing counts as unset.
const char* env(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}

// The last event told, so that a late heartbeat says what it came after.
struct LastEvent {
    std::mutex lock;
    std::string line;
};
LastEvent& lastEvent() {
    static LastEvent last;
    return last;
}

} // namespace

void Event(const std::string& line) {
    {
        // Remembered even when no event log is set, because the heartbeat reports it too.
        std::lock_guard g(lastEvent().lock);
        lastEvent().line = line;
    }
    if (const char* path = env("NB3150_TEST_EVENT_LOG")) AppendLineLater(path, line);
}

void InstallMessageBoxLog() {
    const char* path = env("NB3150_TEST_MESSAGEBOX_LOG");
    if (!path) return;
    const std::string file = path;
    ui::SetMessageBoxHook([file](const QString& text, QMessageBox::Icon) {
        QString oneLine = text;
        oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
        AppendLineLater(file, oneLine.toStdString());
        return QMessageBox::Ok;
    });
}

std::string DialSetupStandIn() {
    const char* v = env("NB3150_TEST_DIAL_SETUP");
    return v ? v : "";
}

std::string SysfsRoot(std::string normal) {
    const char* v = env("NB3150_TEST_SYSFS");
    return v ? v : normal;
}

// Milliseconds up to a minute from `name`; none when unset or not a number.
std::optional<std::chrono::milliseconds> envMs(const char* name) {
    const char* v = env(name);
    if (!v) return std::nullopt;
    char* end = nullptr;
    const long ms = std::strtol(v, &end, 10);
    // The whole text must be the number: 250 passes, 250ms stops at the m and gives none. A value
    // too large for long comes back as LONG_MAX and fails the upper bound.
    if (end == v || *end != '\0' || ms < 0 || ms > 60000) return std::nullopt;
    return std::chrono::milliseconds(ms);
}

std::chrono::milliseconds ProbePause(std::chrono::milliseconds normal) {
    return envMs("NB3150_TEST_PROBE_PAUSE_MS").value_or(normal);
}

std::function<std::int64_t()> RingClock() {
    const auto second = envMs("NB3150_TEST_RING_SECOND_MS");
    // Zero is turned away here because the clock divides by it.
    if (!second || second->count() == 0) return {};
    return [tick = second->count()] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        // With a tick of 100, 2500 ms on the steady clock count as 25 seconds.
        return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() / tick);
    };
}

bool CommandPausesOff() {
    const char* v = env("NB3150_TEST_NO_COMMAND_PAUSES");
    return v && std::string(v) == "1";
}

void AnswerPinDialog(CPinDlg& dialog) {
    const char* v = env("NB3150_TEST_PIN_ANSWERS");
    if (!v) return;
    auto answers = std::make_shared<std::vector<std::string>>();
    std::stringstream in(v);
    for (std::string item; std::getline(in, item, ',');) answers->push_back(item);
    // Owned by the dialog, so the timer goes with it and never fires on a destroyed one.
    auto* timer = new QTimer(&dialog);
    timer->setInterval(300);
    QObject::connect(timer, &QTimer::timeout, &dialog, [&dialog, timer, answers] {
        // A dialog still asking the card takes no answer yet.
        if (!dialog.isVisible() || dialog.busy()) return;
        if (answers->empty()) {
            timer->stop();
            return;
        }
        const std::string answer = answers->front();
        // Taken off the list before any click, so an answer is used once even if the click runs a
        // nested event loop in which this timer fires again.
        answers->erase(answers->begin());
        if (answer == "cancel") {
            if (auto* b = dialog.findChild<QPushButton*>(QStringLiteral("IDCANCEL"))) b->click();
            return;
        }
        if (auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("pin")))
            edit->setText(QString::fromStdString(answer));
        if (auto* b = dialog.findChild<QPushButton*>(QStringLiteral("IDOK"))) b->click();
    });
    timer->start();
}

// The worst lateness so far, kept on the files' thread.
struct WorstBeat {
    static constexpr auto kLookForReset = std::chrono::milliseconds(500);
    std::string file;
    long long worst = -1;
    std::chrono::steady_clock::time_point lastLook = std::chrono::steady_clock::now();

    void Note(long long late, const std::string& after) {
        // A test that removes the file starts a fresh measurement.
        const auto now = std::chrono::steady_clock::now();
        // The file is looked for at most every 500 ms, and only after something was noted; with
        // worst back at -1 even a lateness of 0 is written again.
        if (worst >= 0 && now - lastLook >= kLookForReset) {
            lastLook = now;
            std::error_code ec;
            if (!std::filesystem::exists(file, ec)) worst = -1;
        }
        if (late <= worst) return;
        worst = late;
        // Renamed into place: a test reading it never sees it empty.
        const std::string part = file + ".part";
        std::ofstream(part, std::ios::trunc) << late << " after [" << after << "]\n";
        std::rename(part.c_str(), file.c_str());
    }
};

void StartHeartbeat() {
    const char* v = env("NB3150_TEST_HEARTBEAT_LOG");
    if (!v) return;
    static constexpr qint64 kBeatMs = 10;
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(static_cast<int>(kBeatMs));
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto worst = std::make_shared<WorstBeat>();
    worst->file = v;
    QObject::connect(timer, &QTimer::timeout, timer, [clock, worst] {
        // restart gives the time since the previous tick: 27 ms means 17 late, and a tick that
        // comes early counts as 0.
        const qint64 late = std::max<qint64>(0, clock->restart() - kBeatMs);
        std::string after;
        {
            std::lock_guard g(lastEvent().lock);
            after = lastEvent().line;
        }
        // The task shares ownership of worst, so it stays alive however late the files' thread
        // gets to it.
        OnFilesThread([worst, late, after = std::move(after)] { worst->Note(late, after); });
    });
    timer->start();
}

} // namespace nb::testhooks
