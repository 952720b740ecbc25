#include "gui/shell/card_app.h"
#include "core/remote/command_line.h"
#include "gui/shell/remote_client.h"
#include "gui/testhooks/test_command_feed.h"
#include "gui/testhooks/test_hooks.h"
#include "gui/skin/message_box.h"
#include "gui/skin/translation.h"

#include <QApplication>
#include <iostream>

int main(int argc, char** argv) {
    const nb::CommandLineResult line = nb::ParseCommandLine(argc, argv);
    if (const auto code = nb::EarlyExit(line, std::cout, std::cerr)) return *code;
    const bool english = nb::ui::DesktopWantsEnglish();
    if (english) nb::ui::InstallEnglishCoreTexts();  // the remote speaks before any window
    // A request for the copy already running needs no window of its own.
    if (const auto code = nb::RunRemoteCommand(line.options, std::cout, std::cerr)) return *code;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("LUMO NB-3150"));
    // The window hides to the tray; only the close sequence ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    if (english) nb::ui::InstallEnglishTexts();
    // Without them Qt's own buttons and file dialogs stay in English.
    if (!nb::ui::InstallQtTexts(english)) std::cerr << "nb3150: Qt's own translations are not installed\n";
    nb::ui::InstallAlertHandler();
    nb::testhooks::InstallMessageBoxLog();
    nb::testhooks::StartCommandFeed();
    return nb::CCardApp(line.options).Run();
}
