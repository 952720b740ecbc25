/*
 * Builds the tray menu as plain data first and shows it second. One function lists the items that
 * fit the connection state; the other adds the caller's extras, turns each item's fields into menu
 * flags and returns the command chosen, leaving it to the caller to act on.
 */
#include "gui/shell/tray_menu.h"

#include "gui/skin/owner_draw_menu.h"

#include <QCoreApplication>

namespace nb {

std::vector<TrayMenuItem> TrayMenuItems(bool connected, bool speedWindowShown)
{
    const TrayMenuItem separator{kCmdSeparator, {}, 0, false};
    std::vector<TrayMenuItem> items = {
        {kCmdSendSms, QCoreApplication::translate("TrayMenu", "发送短信"), 157, false},
        {kCmdReadSms, QCoreApplication::translate("TrayMenu", "读取短信"), 0, false},
        separator,
        {kCmdCall, QCoreApplication::translate("TrayMenu", "拨打电话"), 160, false},
        {kCmdHangUp, QCoreApplication::translate("TrayMenu", "挂断电话"), 0, false},
        separator,
        {kCmdDialUp, QCoreApplication::translate("TrayMenu", "拨号上网"), 158, false},
    };
    // Connected, the list has 16 entries with its separators, otherwise 14: this item and the
    // speed window are the two that come and go.
    if (connected)
        items.push_back({kCmdDisconnect, QCoreApplication::translate("TrayMenu", "断开网络"), 0, false});
    items.push_back(separator);
    items.push_back({kCmdPhoneBook, QCoreApplication::translate("TrayMenu", "通信地址簿"), 162, false});
    items.push_back({kCmdHistory, QCoreApplication::translate("TrayMenu", "历史记录"), 161, false});
    items.push_back({kCmdConversations, QCoreApplication::translate("TrayMenu", "查看对话"), 0, false});
    items.push_back({kCmdAbout, QCoreApplication::translate("TrayMenu", "关于"), 0, false});
    if (connected)
        items.push_back(
            {kCmdSpeedWindow, QCoreApplication::translate("TrayMenu", "网速监控窗口"), 0, speedWindowShown});
    items.push_back(separator);
    items.push_back({kCmdExit, QCoreApplication::translate("TrayMenu", "退出"), 155, false});
    return items;
}

unsigned RunTrayMenu(bool connected, bool speedWindowShown, QPoint pos, QWidget* owner,
                     const std::vector<TrayMenuItem>& extra)
{
    ui::COwnerDrawMenu menu(owner);
    menu.SetTextHeight(15);
    std::vector<TrayMenuItem> items = TrayMenuItems(connected, speedWindowShown);
    // The extras follow Exit directly; a caller who wants a line between them puts a kCmdSeparator
    // item first.
    items.insert(items.end(), extra.begin(), extra.end());
    for (const TrayMenuItem& item : items) {
        std::uint32_t flags = ui::MF_OWNERDRAW;
        if (item.command == kCmdSeparator)
            flags |= ui::MF_SEPARATOR;
        if (item.checked)
            flags |= ui::MF_CHECKED;
        // The fixed items leave `heading` at its default of false, so a greyed entry can come only
        // from `extra`.
        if (item.heading)
            flags |= ui::MF_GRAYED;
        menu.Append(flags, item.command, item.icon, item.text);
    }
    return menu.TrackReturningCommand(pos);
}

} // namespace nb
