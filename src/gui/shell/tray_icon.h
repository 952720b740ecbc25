#pragma once
// The notification-area icon. Mouse activity reaches the main window as
// UM_TRAY (wParam icon id, lParam the mouse message); the window decides.
#include "core/platform/window_message.h"

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

namespace nb {

inline constexpr WPARAM kTrayIconId = 1;
inline constexpr LPARAM kTrayLeftButtonDown = 0x201;
inline constexpr LPARAM kTrayLeftButtonDoubleClick = 0x203;
inline constexpr LPARAM kTrayRightButtonDown = 0x204;
inline constexpr LPARAM kTrayMiddleButtonDown = 0x207;

// The mouse message posted for an activation of the desktop's tray icon.
LPARAM TrayMouseMessage(QSystemTrayIcon::ActivationReason reason);

class CTrayIcon final : public QObject {
public:
    CTrayIcon(HWND mainWindow, const QIcon& icon);

    // False, and nothing shown, where the desktop has no tray.
    bool Add();
    void Remove();
    bool IsAdded() const { return tray_.isVisible(); }
    void SetToolTip(const QString& tip) { tray_.setToolTip(tip); }
    // The count of unread messages on the icon; 0 gives back the plain one.
    void ShowUnread(int count);

private:
    HWND mainWindow_;
    QIcon icon_;
    QSystemTrayIcon tray_;
};

} // namespace nb
