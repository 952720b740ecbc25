// Which of the main window's events reach the desktop as notices.
#include "desk_hub.h"

#include <QTest>

namespace nb::test {
namespace {

TEST_F(DeskHubTest, NewMessageMissedCallAndLostConnectionAreAnnounced) {
    ContactRecord contact;
    contact.FirstName = "三";
    contact.LastName = "张";
    contact.MobilePhone = "13800138000";
    std::string key;
    ASSERT_EQ(ContactsTable.AddRecord(contact, key), 1);
    ReachIdle(1);

    Deliver(UM_NEW_SMS);
    Deliver(UM_RING, reinterpret_cast<WPARAM>("13800138000"));
    Deliver(UM_RING, reinterpret_cast<WPARAM>("13800138000"));
    Deliver(UM_MISSED_CALL);
    Deliver(UM_NET_LOST);

    ASSERT_EQ(notices->shown.size(), 3u);
    EXPECT_EQ(notices->shown[0], (DesktopNotice{"新短信", "RUIM卡上有 2 条未读短信"}));
    EXPECT_EQ(notices->shown[1].title, "未接来电");
    EXPECT_EQ(notices->shown[1].body, ContactName(contact) + " (13800138000)");
    EXPECT_EQ(notices->shown[2].title, "网络连接已断开");
}

TEST_F(DeskHubTest, NoNoticesWhenTurnedOffOrForARejectedCall) {
    ReachIdle();
    settings.DesktopNotifications = false;
    Deliver(UM_NEW_SMS);
    Deliver(UM_NET_LOST);
    EXPECT_TRUE(notices->shown.empty());

    // The user who rejects a call knows of it.
    settings.DesktopNotifications = true;
    Deliver(UM_RING, reinterpret_cast<WPARAM>("10086"));
    ASSERT_EQ(dlg->activity(), kActivityRinging);
    dlg->HangUp();
    EXPECT_EQ(card->rejects, 1);
    EXPECT_TRUE(notices->shown.empty());
}

TEST_F(DeskHubTest, NoNoticesWhileTheWindowIsInFront) {
    ReachIdle();
    dlg->show();
    dlg->activateWindow();
    if (!QTest::qWaitForWindowActive(dlg.get(), 5000)) GTEST_SKIP() << "this platform activates no window";
    EXPECT_TRUE(dlg->InFront());
    Deliver(UM_NEW_SMS);
    Deliver(UM_NET_LOST);
    EXPECT_TRUE(notices->shown.empty());

    dlg->hide();
    EXPECT_FALSE(dlg->InFront());
    Deliver(UM_NET_LOST);
    EXPECT_EQ(notices->shown.size(), 1u);
}

} // namespace
} // namespace nb::test
