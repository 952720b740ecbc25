// Each page inside the page frame of each shipped skin, in the state a user
// sees most, written to the build folder for people to look at. The pages
// must also fit the frame.
#include "page_fixture.h"

#include "gui/pages/call_page.h"
#include "gui/pages/incoming_call_page.h"
#include "gui/pages/sms_read_page.h"
#include "gui/pages/sms_send_page.h"
#include "core/hub/caller_pair.h"
#include "core/messages.h"
#include "core/store/message_pair.h"
#include "gui/skin/skin_view.h"

#include <QDir>
#include <QTest>

namespace nb::test {
namespace {

using namespace std::chrono_literals;

// Sorted by name, so that an index means the same folder when the suite is instantiated and again
// when SetUp looks it up.
QStringList ShippedSkins() {
    return QDir(QStringLiteral(NB_SOURCE_DATA_DIR "/skin")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// The test parameter is an index into ShippedSkins(), and it also goes into the picture's file
// name.
class PageShots : public PageTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        PageTest::SetUp();
        const QString skin = ShippedSkins().value(GetParam());
        // value() gives an empty string for an index past the end, which is caught here before a
        // path is built from it.
        ASSERT_FALSE(skin.isEmpty());
        skinFile = QStringLiteral(NB_SOURCE_DATA_DIR "/skin/%1/main.000").arg(skin);
        ASSERT_TRUE(view.LoadSkinFile(skinFile));
        ASSERT_TRUE(view.ApplyForm(QStringLiteral("CDMA_MAIN")));
        view.SetVisible(QStringLiteral("MENU_MAIN"), false);
        view.SetVisible(QStringLiteral("back3_s"), true);
        // The rectangle of back3_s is the space a page has to fill. It is read after the form is
        // applied.
        frame = view.ObjectRect(QStringLiteral("back3_s"));
        ASSERT_FALSE(frame.isEmpty());
        view.show();
        // A child widget counts as visible once its ancestors are shown too, and the check in
        // Shoot skips children that are not visible.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // Places the page over the frame, checks its size and controls, and saves a picture of the
    // whole view. The page is hidden afterwards so that it does not cover the next one.
    void Shoot(CServicePage& page, const char* name) {
        page.move(frame.topLeft());
        page.show();
        EXPECT_EQ(page.size(), frame.size());
        // Every control lies inside the page.
        for (QWidget* child : page.findChildren<QWidget*>()) {
            // geometry() is relative to the parent widget, so it can be compared with the page's
            // rectangle for direct children but not for deeper ones.
            if (child->isVisible() && child->parentWidget() == &page)
                EXPECT_TRUE(page.rect().contains(child->geometry())) << child->objectName().toStdString();
        }
        Settle();
        QDir().mkpath(QStringLiteral(NB_SCREENSHOT_DIR));
        // With parameter 0 and the name "call" the file is page0_call.png.
        const QString path = QStringLiteral(NB_SCREENSHOT_DIR "/page%1_%2.png").arg(GetParam()).arg(QLatin1String(name));
        EXPECT_TRUE(view.grab().save(path));
        page.hide();
    }

    ui::SkinView view;
    QString skinFile;
    QRect frame;
};

TEST_P(PageShots, CallPages) {
    CCallPage call(main.handle(), TheModemPort(), skinFile, &view);
    const std::string number = "13800138000";
    call.HandleEvent(UM_CALL_TO, CallRequest{number.c_str()});
    std::time_t now = 1000;
    // The page's clock reads `now` by reference. Moving it on by 83 after the Connected event
    // makes the call 83 seconds long without waiting, and Refresh brings the display up to date
    // before the shot.
    call.clock().SetClock([&] { return now; });
    call.HandleEvent(UM_CALL_RESULT, CallEvent{CallStep::Connected});
    now += 83;
    call.clock().Refresh();
    Shoot(call, "call");

    CIncomingCallPage incoming(main.handle(), TheModemPort(), skinFile, &view);
    incoming.answerer().SetTiming({600s});
    incoming.clock().SetClock([&] { return now; });
    CallerPair caller{"李 雷", "13912345678"};
    incoming.HandleEvent(UM_ANSWER, caller);
    incoming.HandleEvent(UM_ANSWER_RESULT, CallEvent{CallStep::Connected});
    // The same variable goes on from 1083 to 1400, so this call has lasted 317 seconds.
    now += 317;
    incoming.clock().Refresh();
    Shoot(incoming, "incoming");
}

TEST_P(PageShots, MessagePages) {
    CSmsSendPage send(main.handle(), TheModemPort(), skinFile, &view);
    MessagePair pair{"13912345678", "明天上午十点在公司门口见，记得带上合同。"};
    send.HandleEvent(UM_SMS_COMPOSE, pair);
    send.HandleEvent(UM_SMS_SEND_RESULT, SmsSendEvent{SmsSendStep::Writing});
    Shoot(send, "send");

    CSmsReadPage read(main.handle(), TheModemPort(), skinFile, &view);
    // The contact has the sender's number and is added before the record arrives, so that the page
    // can find a name to show with it.
    AddContact("张", "伟", "13800138000");
    read.HandleEvent(UM_SMS_READ, SmsReadEvent{SmsReadStep::Count, 3});
    const SmsRecord record = MakeRecord("13800138000", "你好！周末一起去爬山吧？天气预报说周六晴，早上八点出发。");
    read.HandleEvent(UM_SMS_READ, SmsReadEvent{.step = SmsReadStep::Record, .record = record});
    Shoot(read, "read");
}

INSTANTIATE_TEST_SUITE_P(ShippedSkins, PageShots, ::testing::Range(0, static_cast<int>(ShippedSkins().size())));

} // namespace
} // namespace nb::test
