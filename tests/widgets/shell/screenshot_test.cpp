// Pictures of the home screen with each shipped skin: idle, ringing with the
// caller's name, and without a card. Written to the build folder to be looked at.
#include "hub_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>

namespace nb::test {
namespace {

// Each parameter is a skin's folder name under the source data's skin folder. It picks the skin to
// load in SetUp and becomes part of each picture's file name in Save.
class Screenshots : public HubTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        HubTest::SetUp();
        const QString skinFile = QStringLiteral(NB_SOURCE_DATA_DIR "/skin/%1/main.000").arg(QString::fromUtf8(GetParam()));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no window is used when
        // the skin file is absent.
        ASSERT_TRUE(QFileInfo::exists(skinFile)) << skinFile.toStdString();
        MakeWindow(skinFile);
        dlg->show();
    }
    void Save(const char* what) {
        Pump();
        const QPixmap shot = dlg->grab();
        // ASSERT only leaves Save, not the test that called it, so the later pictures are still
        // tried.
        ASSERT_FALSE(shot.isNull());
        const QString file = QDir(QStringLiteral(NB_SCREENSHOT_DIR))
                                 .filePath(QStringLiteral("home-%1-%2.png").arg(QString::fromUtf8(GetParam()), what));
        EXPECT_TRUE(shot.save(file)) << file.toStdString();
    }
};

TEST_P(Screenshots, IdleRingingAndNoCard) {
    ReachIdle();
    card->nextPoll = {CardLink::SignalPoll::Reading, 22};
    dlg->OnSignalTimer();
    Pump();
    Save("idle");

    ContactRecord c;
    c.MobilePhone = "13800138000";
    c.FirstName = "小明";
    c.LastName = "王";
    std::string key;
    ASSERT_EQ(ContactsTable.AddRecord(c, key), 1);
    Ring("");
    Ring(" 13800138000");
    ASSERT_TRUE(dlg->skin().IsShown(QStringLiteral("PHONE")));
    // The label puts the last name first: LastName 王 and FirstName 小明 give "王 小明".
    EXPECT_EQ(Label("NAME"), QStringLiteral("王 小明"));
    Save("ringing");

    MakeWindow(dlg->skin().skinFolder() + QStringLiteral("/main.000"));
    dlg->show();
    dlg->SetStatusText("通信端口不能使用！");
    dlg->EnterNoCard();
    EXPECT_TRUE(dlg->skin().IsShown(QStringLiteral("INFOR")));
    Save("nocard");
}

// GoogleTest accepts only ASCII letters, digits and underscores in these names, so the index picks
// one. A third skin needs its own name here, or it would be a second "night".
INSTANTIATE_TEST_SUITE_P(ShippedSkins, Screenshots, ::testing::Values("经典", "夜色"),
                         [](const auto& info) { return std::string(info.index == 0 ? "classic" : "night"); });

} // namespace
} // namespace nb::test
