#include "gui/shell/tray_icon.h"

#include "core/messages.h"

#include <QPainter>
#include <QPixmap>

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
    , icon_(icon)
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

void CTrayIcon::ShowUnread(int count)
{
    if (count <= 0) {
        tray_.setIcon(icon_);
        return;
    }
    // A red disc with the count in the lower right corner, as desktops
    // mark unread items.
    constexpr int size = 64;
    QPixmap pixmap = icon_.pixmap(size, size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect disc(size / 2 - 4, size / 2 - 4, size / 2 + 4, size / 2 + 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xd6, 0x45, 0x41));
    painter.drawEllipse(disc);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(count > 99 ? 16 : 22);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(disc, Qt::AlignCenter, count > 99 ? QStringLiteral("99+") : QString::number(count));
    painter.end();
    tray_.setIcon(QIcon(pixmap));
}

void CTrayIcon::Remove()
{
    tray_.hide();
}

} // namespace nb
