#include "shell/tray_icon.h"

#include "shell/messages.h"

namespace nb {

LPARAM TrayMouseMessage(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger: return kTrayLeftButtonDown;
    case QSystemTrayIcon::Context: return kTrayRightButtonDown;
    case QSystemTrayIcon::DoubleClick: return kTrayLeftButtonDoubleClick;
    case QSystemTrayIcon::MiddleClick: return kTrayMiddleButtonDown;
    case QSystemTrayIcon::Unknown: break;
    }
    return 0;
}

CTrayIcon::CTrayIcon(HWND mainWindow, const QIcon& icon)
    : mainWindow_(mainWindow)
    , tray_(icon)
{
    // No context menu of Qt's own: a right click goes to the main window,
    // which builds the menu for the state it is in.
    connect(&tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (const LPARAM mouse = TrayMouseMessage(reason))
            PostMessage(mainWindow_, UM_TRAY, kTrayIconId, mouse);
    });
}

bool CTrayIcon::Add()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    tray_.show();
    return true;
}

void CTrayIcon::Remove()
{
    tray_.hide();
}

} // namespace nb
