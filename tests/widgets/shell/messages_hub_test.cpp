// The main window's part in messages beyond the card's: the unread count.
#include "hub_fixture.h"

#include "core/platform/alert.h"
#include "core/remote/remote_status.h"
#include "gui/shell/tray_menu.h"
#include "core/store/unread_marks.h"
#include "gui/skin/owner_draw_menu.h"
#include "gui/skin/skin_object.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QTimer>
#include <fstream>
#include <string>

namespace nb::test {
namespace {

class MessagesHubTest : public HubTest {
protected:
    void Receive(const char* number, const char* text) {
        ContactRecord r;
        r.MobilePhone = number;
        r.Notes = text;
        std::string key;
        ASSERT_EQ(SmsGetTable.AddRecord(r, key), 1);
    }
};

TEST_F(MessagesHubTest, TheUnreadCountShowsOnTheTileTheTrayAndTheStatus) {
    Receive("13800138000", "one");
    Receive("13800138000", "two");
    ReachIdle();
    EXPECT_EQ(dlg->unread(), 2);
    EXPECT_EQ(Label("SMS_GET_READ"), QStringLiteral("收短信 (2)"));
    ASSERT_NE(windows->tray, nullptr);
    EXPECT_EQ(windows->tray->unread, 2);
    EXPECT_NE(windows->tray->tip.find("\n未读短信：2 条"), std::string::npos) << windows->tray->tip;
    EXPECT_NE(FormatStatus(dlg->StatusForRemote()).find("\nunread: 2\n"), std::string::npos);

    MarkRead(SmsGetTable.FilePath(), {1});
    Deliver(UM_UNREAD_CHANGED);
    SettleStore();
    EXPECT_EQ(Label("SMS_GET_READ"), QStringLiteral("收短信 (1)"));
    EXPECT_EQ(windows->tray->unread, 1);

    // A read that stores a message shown on the page ends with a recount.
    Receive("13900139000", "three");
    Report(ActivityEvent{ActivityKind::MessageRead, ActivityPhase::Begins});
    Report(ActivityEvent{ActivityKind::MessageRead, ActivityPhase::Ends});
    SettleStore();
    EXPECT_EQ(dlg->unread(), 2);

    MarkRead(SmsGetTable.FilePath(), {2, 3});
    Deliver(UM_UNREAD_CHANGED);
    SettleStore();
    EXPECT_EQ(Label("SMS_GET_READ"), QStringLiteral("收短信"));
    EXPECT_EQ(windows->tray->unread, 0);
    EXPECT_EQ(windows->tray->tip.find("未读短信"), std::string::npos);
    EXPECT_NE(FormatStatus(dlg->StatusForRemote()).find("\nunread: 0\n"), std::string::npos);
}

TEST_F(MessagesHubTest, AStoreThatCannotCountSaysWhyAndKeepsTheLastCount) {
    Receive("13800138000", "one");
    ReachIdle();
    ASSERT_EQ(dlg->unread(), 1);
    std::vector<std::string> alerts;
    SetAlertHandler([&alerts](const std::string& text, AlertIcon) { alerts.push_back(text); });
    {
        std::ofstream junk(SmsGetTable.FilePath(), std::ios::binary | std::ios::trunc);
        junk << std::string(8192, '\x5a');
    }
    Deliver(UM_UNREAD_CHANGED);
    EXPECT_TRUE(alerts.empty()) << "the window asked the store itself";
    SettleStore();
    SetAlertHandler(nullptr);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("not a database"), std::string::npos) << alerts[0];
    EXPECT_EQ(dlg->unread(), 1);
    EXPECT_EQ(Label("SMS_GET_READ"), QStringLiteral("收短信 (1)"));
}

TEST_F(MessagesHubTest, AnUnknownCallerGoesToTheContactDialogAndNoConversationsWindowIsNoHarm) {
    ReachIdle();
    const char* number = "13912345678";
    DeliverEvent(UM_ADD_CONTACT, NumberRequest{number});
    EXPECT_EQ(windows->contactsAdded, std::vector<std::string>{"13912345678"});
    DeliverEvent(UM_SHOW_CONVERSATIONS, NumberRequest{number});
    EXPECT_EQ(dlg->conversations(), nullptr);
    dlg->OnCommand(kCmdConversations);
    EXPECT_EQ(dlg->conversations(), nullptr);
}

TEST_F(MessagesHubTest, TheMessageTileOffersTheConversations) {
    ReachIdle();
    ui::SkinObject* tile = dlg->skin().FindObject(QStringLiteral("SMS_GET_READ"));
    ASSERT_NE(tile, nullptr);
    QStringList offered;
    QTimer::singleShot(50, [&] {
        if (auto* menu = qobject_cast<ui::COwnerDrawMenu*>(QApplication::activePopupWidget())) {
            for (const ui::MenuEntry& e : menu->Entries()) offered << e.text;
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), tile->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(tile, &event);
    EXPECT_EQ(offered, QStringList{QStringLiteral("查看对话")});
}

} // namespace
} // namespace nb::test
