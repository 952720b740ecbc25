#pragma once
// The tray menu and the command ids behind it (also those of the system
// menu's About item and the help command).
#include <QPoint>
#include <QString>
#include <vector>

class QWidget;

namespace nb {

enum TrayCommand : unsigned {
    kCmdSystemAbout = 16,
    kCmdSeparator = 200,
    kCmdSendSms = 32771,
    kCmdReadSms = 32772,
    kCmdCall = 32773,
    kCmdPhoneBook = 32776,
    kCmdExit = 32777,
    kCmdDialUp = 32786,
    kCmdHangUp = 32787,
    kCmdDisconnect = 32788,
    kCmdHistory = 32801,
    kCmdSpeedWindow = 32803,
    kCmdAbout = 32804,
    kCmdHelp = 32805,
    kCmdConversations = 32812,
};

struct TrayMenuItem {
    unsigned command;
    QString text;     // empty for a separator
    int icon;         // resource icon id of the item, 0 for none
    bool checked;
    bool heading = false;  // greyed, chooses nothing
};

// The items in order, separators included.
std::vector<TrayMenuItem> TrayMenuItems(bool connected, bool speedWindowShown);

// Shows the menu at `pos` (screen coordinates) and returns the chosen
// command, 0 when none was chosen.
// `extra` items go at the end (the simulate items); a greyed one is a heading.
unsigned RunTrayMenu(bool connected, bool speedWindowShown, QPoint pos, QWidget* owner = nullptr,
                     const std::vector<TrayMenuItem>& extra = {});

} // namespace nb
