/*
 * Checks the tray's tooltip, menu and mouse messages, and the icon on a desktop without a tray.
 * The tooltip and the menu items are computed from plain state and compared as data. One test
 * opens the real popup menu, and a timer reads its entries and closes it. Those entries are then
 * held against TrayMenuItems for the same flags, so the item list is the reference for what is
 * shown.
 */
#include "gui/shell/tray_icon.h"
#include "gui/shell/tray_menu.h"
#include "core/hub/tray_tip.h"
#include "gui/skin/owner_draw_menu.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace nb {
namespace {

// Reduces the items to their command numbers, in order and with separators, so that a whole menu
// can be compared in one step.
std::vector<unsigned> Commands(const std::vector<TrayMenuItem>& items)
{
    std::vector<unsigned> commands;
    for (const TrayMenuItem& item : items)
        commands.push_back(item.command);
    return commands;
}

TEST(TrayTipTest, SignalCardAndConnectionAtAGlance)
{
    // The state lists signal, card ready, card message, connected and unread messages. With the
    // card not ready the signal and network lines go, even at signal 8, and the card message takes
    // their place, or "卡不能使用" if it is empty. The unread line depends only on the number: {5,
    // true, "", false, 3} ends in "未读短信：3 条", and the cases that leave it out have no such line.
    const struct { TrayTipState state; const char* tip; } cases[] = {
        {{-1, true, "", false}, "LUMO NB-3150\n信号：正在检测\nRUIM卡：就绪\n网络：未连接"},
        {{5, true, "", true}, "LUMO NB-3150\n信号：5/8\nRUIM卡：就绪\n网络：已连接"},
        {{8, false, "请插入RUIM卡！", false}, "LUMO NB-3150\n请插入RUIM卡！"},
        {{8, false, "", false}, "LUMO NB-3150\n卡不能使用"},
        {{5, true, "", false, 3}, "LUMO NB-3150\n信号：5/8\nRUIM卡：就绪\n网络：未连接\n未读短信：3 条"},
        {{8, false, "", false, 1}, "LUMO NB-3150\n卡不能使用\n未读短信：1 条"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrayTip(c.state), c.tip);
}

TEST(TrayMenuTest, ConnectedOnlyItemsFollowTheConnection)
{
    const std::vector<unsigned> offline = {
        kCmdSendSms, kCmdReadSms, kCmdSeparator, kCmdCall, kCmdHangUp, kCmdSeparator, kCmdDialUp,
        kCmdSeparator, kCmdPhoneBook, kCmdHistory, kCmdConversations, kCmdAbout, kCmdSeparator, kCmdExit};
    // Being connected adds two commands, kCmdDisconnect after kCmdDialUp and kCmdSpeedWindow after
    // kCmdAbout, which makes 16 entries instead of 14.
    const std::vector<unsigned> online = {
        kCmdSendSms, kCmdReadSms, kCmdSeparator, kCmdCall, kCmdHangUp, kCmdSeparator, kCmdDialUp,
        kCmdDisconnect, kCmdSeparator, kCmdPhoneBook, kCmdHistory, kCmdConversations, kCmdAbout, kCmdSpeedWindow,
        kCmdSeparator, kCmdExit};
    EXPECT_EQ(Commands(TrayMenuItems(false, false)), offline);
    EXPECT_EQ(Commands(TrayMenuItems(false, true)), offline) << "a shown speed window alone adds nothing";
    EXPECT_EQ(Commands(TrayMenuItems(true, false)), online);
}

TEST(TrayMenuTest, SpeedWindowItemIsCheckedWhileShown)
{
    for (bool shown : {false, true}) {
        // Looks at every item, so a check mark on any other command fails too.
        for (const TrayMenuItem& item : TrayMenuItems(true, shown))
            EXPECT_EQ(item.checked, shown && item.command == kCmdSpeedWindow) << item.command;
    }
}

TEST(TrayMenuTest, TextsAndIcons)
{
    const struct { unsigned command; const char* text; int icon; } expected[] = {
        {kCmdSendSms, "发送短信", 157}, {kCmdReadSms, "读取短信", 0}, {kCmdCall, "拨打电话", 160},
        {kCmdHangUp, "挂断电话", 0}, {kCmdDialUp, "拨号上网", 158}, {kCmdDisconnect, "断开网络", 0},
        {kCmdPhoneBook, "通信地址簿", 162}, {kCmdHistory, "历史记录", 161}, {kCmdConversations, "查看对话", 0},
        {kCmdAbout, "关于", 0},
        {kCmdSpeedWindow, "网速监控窗口", 0}, {kCmdExit, "退出", 155},
    };
    // Connected, so that both conditional items are in the list. Taking the 4 separators out of
    // the 16 entries leaves the 12 in the table.
    std::vector<TrayMenuItem> items = TrayMenuItems(true, false);
    std::erase_if(items, [](const TrayMenuItem& item) { return item.command == kCmdSeparator; });
    // The loop indexes expected by the position in items, so a difference in length has to stop
    // the test here.
    ASSERT_EQ(items.size(), std::size(expected));
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].command, expected[i].command);
        EXPECT_EQ(items[i].text, QString::fromUtf8(expected[i].text));
        EXPECT_EQ(items[i].icon, expected[i].icon);
    }
}

TEST(TrayMenuTest, ShownMenuCarriesTheItemsAndDismissingChoosesNothing)
{
    QList<ui::MenuEntry> shown;
    int textHeight = 0;
    // Set up before RunTrayMenu, which doesn't return until the menu is closed; the timer fires
    // inside the menu's own event loop. The entries are copied out before close(), so the checks
    // below don't need the menu any more.
    QTimer::singleShot(50, [&] {
        if (auto* menu = qobject_cast<ui::COwnerDrawMenu*>(QApplication::activePopupWidget())) {
            shown = menu->Entries();
            textHeight = menu->TextHeight();
            menu->close();
        }
    });
    // Closing the menu without a choice gives 0, which the caller can tell from a command.
    EXPECT_EQ(RunTrayMenu(true, true, QPoint(100, 100)), 0u);

    const std::vector<TrayMenuItem> items = TrayMenuItems(true, true);
    // Also fails if the timer found no menu, since shown is then still empty.
    ASSERT_EQ(shown.size(), static_cast<qsizetype>(items.size()));
    EXPECT_EQ(textHeight, 15);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ui::MenuEntry& entry = shown[static_cast<qsizetype>(i)];
        EXPECT_EQ(entry.commandId, items[i].command);
        EXPECT_TRUE(entry.flags & ui::MF_OWNERDRAW);
        EXPECT_EQ(bool(entry.flags & ui::MF_SEPARATOR), items[i].command == kCmdSeparator);
        // The menu was opened with the speed window shown, so exactly that item must carry the
        // check mark.
        EXPECT_EQ(bool(entry.flags & ui::MF_CHECKED), items[i].command == kCmdSpeedWindow);
    }
}

TEST(TrayIconTest, MouseMessages)
{
    EXPECT_EQ(TrayMouseMessage(QSystemTrayIcon::Trigger), kTrayLeftButtonDown);
    EXPECT_EQ(TrayMouseMessage(QSystemTrayIcon::Context), kTrayRightButtonDown);
    EXPECT_EQ(TrayMouseMessage(QSystemTrayIcon::DoubleClick), kTrayLeftButtonDoubleClick);
    EXPECT_EQ(TrayMouseMessage(QSystemTrayIcon::MiddleClick), kTrayMiddleButtonDown);
    // An activation that is none of the known clicks gives 0, not some button's message.
    EXPECT_EQ(TrayMouseMessage(QSystemTrayIcon::Unknown), 0);
}

TEST(TrayIconTest, WithoutATrayNothingIsAdded)
{
    // Add() is expected to fail here, which holds only on a desktop without a tray.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        GTEST_SKIP() << "this desktop has a tray";
    CTrayIcon tray(kNoWindow, QIcon());
    EXPECT_FALSE(tray.Add());
    EXPECT_FALSE(tray.IsAdded());
    // Remove() must also cope with an icon that was never added.
    tray.Remove();
}

} // namespace
} // namespace nb
