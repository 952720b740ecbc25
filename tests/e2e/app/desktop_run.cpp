/*
 * Prepares a PIN-locked card state and starts the program on the session's display, returning the
 * path that feeds it clicks.
 */
#include "desktop_run.h"

#include <fstream>

namespace nb::test {

cardsim::CardState LockedRuim() {
    cardsim::CardState locked;
    locked.ruim = "PIN";
    locked.pin = "1234";
    return locked;
}

std::string StartOnDesktop(AppRun& app, const DesktopSession& desk, const QProcessEnvironment& extra) {
    const std::string commands = app.workdir() + "/../commands.txt";
    std::ofstream(commands).flush();
    QProcessEnvironment env = desk.environment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("NB3150_TEST_MESSAGEBOX_LOG", "");  // the boxes are shown and answered by keyboard
    env.insert("NB3150_TEST_COMMANDS", QString::fromStdString(commands));
    // Applied last, so a key in extra replaces the value set for it above or by the session.
    for (const QString& key : extra.keys()) env.insert(key, extra.value(key));
    app.Start({}, env);
    return commands;
}

} // namespace nb::test
