/*
 * Builds the tray icon's menu as plain data, then shows it. TrayMenuItems decides content and
 * order from the connection state alone, with speedWindowShown only setting a check mark;
 * RunTrayMenu turns each item into an owner-drawn entry and returns the chosen command. The split
 * lets the content be examined without opening a menu.
 */
#include "shell/tray_menu.h"

#include "ui/owner_draw_menu.h"

namespace nb {

std::vector<TrayMenuItem> TrayMenuItems(bool connected, bool speedWindowShown)
{
    const TrayMenuItem separator{kCmdSeparator, {}, 0, false};
    std::vector<TrayMenuItem> items = {
        {kCmdSendSms, QStringLiteral("发送短信"), 157, false},
        {kCmdReadSms, QStringLiteral("读取短信"), 0, false},
        separator,
        {kCmdCall, QStringLiteral("拨打电话"), 160, false},
        {kCmdHangUp, QStringLiteral("挂断电话"), 0, false},
        separator,
        {kCmdDialUp, QStringLiteral("拨号上网"), 158, false},
    };
    // Pushed at this point so that it lands directly below the dial-up entry. Offline the menu has
    // 13 entries, separators included; connected it has 15.
    if (connected)
        items.push_back({kCmdDisconnect, QStringLiteral("断开网络"), 0, false});
    items.push_back(separator);
    items.push_back({kCmdPhoneBook, QStringLiteral("通信地址簿"), 162, false});
    items.push_back({kCmdHistory, QStringLiteral("历史记录"), 161, false});
    items.push_back({kCmdAbout, QStringLiteral("关于"), 0, false});
    // Offline the entry is absent, so speedWindowShown has no effect then.
    if (connected)
        items.push_back({kCmdSpeedWindow, QStringLiteral("网速监控窗口"), 0, speedWindowShown});
    items.push_back(separator);
    items.push_back({kCmdExit, QStringLiteral("退出"), 155, false});
    return items;
}

unsigned RunTrayMenu(bool connected, bool speedWindowShown, QPoint pos, QWidget* owner)
{
    ui::COwnerDrawMenu menu(owner);
    menu.SetTextHeight(15);
    for (const TrayMenuItem& item : TrayMenuItems(connected, speedWindowShown)) {
        // Flags add up: a checked item carries MF_OWNERDRAW and MF_CHECKED together.
        std::uint32_t flags = ui::MF_OWNERDRAW;
        if (item.command == kCmdSeparator)
            flags |= ui::MF_SEPARATOR;
        if (item.checked)
            flags |= ui::MF_CHECKED;
        menu.Append(flags, item.command, item.icon, item.text);
    }
    return menu.TrackReturningCommand(pos);
}

} // namespace nb
