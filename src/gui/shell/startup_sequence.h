#pragma once
// What happens between the start of the process and the main window being
// ready: the port and the card's modem found, the settings, the checks of
// the database library and the skins, the port opened, the card and its
// RUIM checked, the start-up commands, the message count, the monitor, the
// signal poll and the tray icon. The splash shows each step; the card's
// transactions run on workers and the pauses are timers, so the window
// thread waits for none of them.
#include "core/card/at_probe.h"
#include "core/card/modem_port.h"
#include "core/card/port_finder.h"
#include "core/platform/later_steps.h"
#include "core/platform/worker.h"
#include "core/card/ruim_check.h"
#include "core/card/simple_command.h"
#include "core/settings/settings_store.h"

#include <QCoreApplication>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace nb {

class CMainDlg;
class CPinDlg;
class CSplashDlg;

struct StartupConfig {
    std::string programDir;     // the current directory
    std::string settingsFile;
    PortFinderConfig finder;    // overridePort set: no discovery
    int probeAttempts = 8;
    std::chrono::milliseconds probePause{5000};
    // The settling pause after each start-up command; off only to measure
    // the start-up without it.
    bool commandPauses = true;
    // Hangs up a data connection an earlier run left and, once its pppd
    // has let go of the port (or the hang-up's bound has passed), runs
    // `portFree` through `steps`; at once when there was none. False when
    // the dial-up layer cannot be asked (it has told the user; fatal).
    std::function<bool(LaterSteps& steps, std::function<void()> portFree)> clearLeftoverConnections;
};

class CStartupSequence {
    Q_DECLARE_TR_FUNCTIONS(CStartupSequence)

public:
    CStartupSequence(StartupConfig config, CMainDlg& dlg, Settings& settings, CModemPort& port);
    ~CStartupSequence();

    // Nothing when the window may run; otherwise the exit code of a fatal
    // end, whose message has been shown.
    using Finished = std::function<void(std::optional<int>)>;
    // Starts the sequence and returns at once; it goes on from the event
    // loop, as the card answers and its pauses pass, and calls `finished`
    // once at its end.
    void Start(Finished finished);

    // The checks of the card and the start-up commands: the probes, the
    // RUIM and its PIN, then "AT+CTA=0" and "AT+SCT=0". Returns at once;
    // `done` gets 1 usable, 0 not (status text set), -1 fatal (message shown).
    void CheckCard(std::function<void(int)> done);
    // The card is back after it was pulled: found, opened again and checked
    // as at start-up. False when its port did not open.
    bool CardBack();

private:
    void FirstSteps();
    // From the leftover connection's end on: the port opened and the card checked.
    void OpenPort();
    // The message count, home screen, monitor and signal poll of a usable card.
    void StartCard();
    void SplashStep(int index);
    int Fatal(const QString& text);
    bool CheckDatabaseLibrary();
    bool CheckSkins() const;
    void OnCardChecked(int card);
    void LastSteps();
    void Finish(std::optional<int> fatal);

    void Probe(int attempt);
    void OnProbed(int attempt, int result);
    void CheckRuim();
    void OnRuimChecked(const RuimCheck& ruim);
    void AskPin();
    void InitialCommand(std::size_t index);
    void EndCardCheck(int card);
    // Runs `started` to its end off the window thread, then `then` here.
    void AfterWorker(Worker started, std::function<void()> then);

    // Window work due before the window shows that need not hold up the
    // card: one piece per turn of the event loop while the card answers
    // or a pause runs, the rest before the window is ready.
    void DoChoresMeanwhile();
    void FinishChores();

    StartupConfig config_;
    CMainDlg& dlg_;
    Settings& settings_;
    CModemPort& port_;
    LaterSteps steps_;
    Finished finished_;
    std::function<void(int)> cardChecked_;
    std::unique_ptr<CSplashDlg> splash_;
    std::unique_ptr<CPinDlg> pin_;
    std::shared_ptr<CAtProbe> probe_;
    std::shared_ptr<CSimpleCommand> command_;
    int commandRun_ = 0;  // the command whose answer or limit comes first ends it
    Worker waiting_;      // the card's transaction under way
    std::deque<std::function<void()>> chores_;
};

} // namespace nb
