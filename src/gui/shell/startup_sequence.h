#pragma once
// What happens between the start of the process and the main window being
// ready: the port and the card's modem found, the settings, the checks of
// the database library and the skins, the port opened, the card and its
// RUIM checked, the start-up commands, the message count, the monitor, the
// signal poll and the tray icon. The splash shows each step; the UI thread
// waits for the card but keeps painting.
#include "core/card/modem_port.h"
#include "core/card/port_finder.h"
#include "core/platform/worker.h"
#include "core/settings/settings_store.h"

#include <QCoreApplication>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace nb {

class CMainDlg;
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
    // Hangs up a data connection an earlier run left; false when the
    // dial-up layer cannot be asked (it has told the user; fatal).
    std::function<bool()> clearLeftoverConnections;
};

class CStartupSequence {
    Q_DECLARE_TR_FUNCTIONS(CStartupSequence)

public:
    CStartupSequence(StartupConfig config, CMainDlg& dlg, Settings& settings, CModemPort& port);
    ~CStartupSequence();

    // Nothing when the window may run; otherwise the exit code of a fatal
    // end, whose message has been shown.
    std::optional<int> Run();

    // The start-up check of the card: 1 usable, 0 not (status text set),
    // -1 fatal (message shown).
    int CheckCard();
    void InitialCommands();

private:
    std::optional<int> Steps();
    void SplashStep(int index);
    int Fatal(const QString& text);
    bool CheckDatabaseLibrary();
    bool CheckSkins() const;
    // Sleeps or waits on the UI thread while keeping its windows painted.
    // A pause does the chores meanwhile; so does a wait when told to, for a
    // chore may outlast a quick answer and hold up the next command.
    enum class Meanwhile { Paint, Chores };
    bool WaitKeepingPainted(Worker& worker, std::chrono::milliseconds limit, Meanwhile meanwhile = Meanwhile::Paint);
    void PauseKeepingPainted(std::chrono::milliseconds length);
    bool RunChore();  // false when none is left
    void FinishChores();

    StartupConfig config_;
    CMainDlg& dlg_;
    Settings& settings_;
    CModemPort& port_;
    std::unique_ptr<CSplashDlg> splash_;
    // Window work due before the window shows that need not hold up the
    // card: done, one piece at a time, while the card is answering.
    std::deque<std::function<void()>> chores_;
};

} // namespace nb
