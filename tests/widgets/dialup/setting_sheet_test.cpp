/*
 * Tests the whole settings sheet: the pages behind its tabs, the Apply button and the way out
 * through accept. The sheet is built from one SheetValues; a change on a page enables Apply, and
 * typed dial fields must pass their check before the page can be left or the sheet accepted. Apply
 * hands the complete set of values to the take-over callback when something is new, and after
 * accept the result is read through Values.
 */
#include "gui/settings/setting_sheet.h"
#include "settings_fixture.h"
#include "widget_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace nb {
namespace {

class SettingSheetTest : public test::SettingsFixture {
protected:
    void SetUp() override {
        CopySkin(QStringLiteral("经典"), "classic");
        CopySkin(QStringLiteral("夜色"), "night");
        Touch("sound/ring/a.wav");
        Touch("sound/ring/b.wav");
        Touch("sound/sms/c.wav");
        // The paths name files made just above, and the skin a folder just copied, so the pages
        // can select them all and an untouched sheet gives back equal values.
        values = {"classic", Path("sound/ring/a.wav"), Path("sound/sms/c.wav"), 5, 3, true};
    }
};

TEST_F(SettingSheetTest, PagesInOrderAndOkGivesWhatTheyHold) {
    CSetting_sheet sheet(values, sound, Dir());
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("设置"));
    ASSERT_EQ(sheet.tabs().count(), 4);
    EXPECT_EQ(sheet.tabs().tabText(0), QStringLiteral("铃声"));
    EXPECT_EQ(sheet.tabs().tabText(1), QStringLiteral("皮肤"));
    EXPECT_EQ(sheet.tabs().tabText(2), QStringLiteral("拨号"));
    EXPECT_EQ(sheet.tabs().tabText(3), QStringLiteral("流量"));
    EXPECT_FALSE(sheet.applyButton().isEnabled());
    EXPECT_EQ(sheet.Values(), values) << "nothing changed, nothing differs";

    sheet.ringPage().list(CSetting_Ring_page::List::Ring)->setCurrentRow(1);
    EXPECT_TRUE(sheet.applyButton().isEnabled());
    sheet.tabs().setCurrentIndex(2);
    sheet.dialPage().findChild<QLineEdit*>(QStringLiteral("1027"))->setText(QStringLiteral("12"));
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    const SheetValues chosen = sheet.Values();
    EXPECT_EQ(chosen.ring, Path("sound/ring/b.wav"));
    EXPECT_EQ(chosen.minSignal, 12);
    EXPECT_EQ(chosen.skin, "classic");
}

TEST_F(SettingSheetTest, AWrongFieldKeepsItsPageInFrontAndOkWaits) {
    test::BoxRecorder boxes;
    CSetting_sheet sheet(values, sound, Dir());
    sheet.show();
    sheet.tabs().setCurrentIndex(2);
    sheet.dialPage().findChild<QLineEdit*>(QStringLiteral("1028"))->setText(QStringLiteral("11"));
    // Leaving the page triggers the check, which fails for 11 and brings tab 2 back to the front
    // with one message; accept then checks again, which gives the second.
    sheet.tabs().setCurrentIndex(0);
    EXPECT_EQ(sheet.tabs().currentIndex(), 2);
    sheet.accept();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(boxes.Texts(), (QStringList{"请填入一个在1和10之间的整数。", "请填入一个在1和10之间的整数。"}));
}

TEST_F(SettingSheetTest, ApplyTakesOverAtOnceAndTellsOfTheSkinOnce) {
    test::BoxRecorder boxes;
    std::vector<SheetValues> taken;
    CSetting_sheet sheet(values, sound, Dir());
    sheet.SetTakeOver([&](const SheetValues& v) { taken.push_back(v); });
    sheet.show();
    sheet.tabs().setCurrentIndex(1);
    sheet.skinPage().list()->setCurrentRow(1);
    ASSERT_TRUE(sheet.applyButton().isEnabled());
    sheet.applyButton().click();
    EXPECT_EQ(boxes.Texts(), QStringList{"皮肤设置将在程序下一次启动时生效！"});
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].skin, "night");
    EXPECT_EQ(taken[0].ring, values.ring);
    EXPECT_FALSE(sheet.applyButton().isEnabled());

    // Nothing new: Apply again takes nothing over and says nothing.
    sheet.Apply();
    EXPECT_EQ(taken.size(), 1u);
    sheet.tabs().setCurrentIndex(0);
    sheet.ringPage().list(CSetting_Ring_page::List::Ring)->setCurrentRow(1);
    sheet.Apply();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1].ring, Path("sound/ring/b.wav"));
    // The whole set is handed over, so the skin applied earlier comes along, but it no longer
    // counts as changed.
    EXPECT_EQ(taken[1].skin, "night");
    EXPECT_EQ(boxes.boxes.size(), 1u) << "the skin message comes once";
}

struct ShippedSkin {
    const char* folder;
    const char* tag;
};

// SettingSheetTest already derives from ::testing::Test, so the parameter is mixed in with
// WithParamInterface; TestWithParam would bring in Test a second time.
class SettingSheetShots : public SettingSheetTest, public ::testing::WithParamInterface<ShippedSkin> {};

TEST_P(SettingSheetShots, EachPageOnScreen) {
    values.skin = "night";
    const QString skin = QString::fromUtf8(GetParam().folder);
    CSetting_sheet sheet(values, sound, Dir(), test::ShippedSkinFile(skin, "sub.000"));
    sheet.show();
    const char* names[] = {"ring", "skin", "dial"};
    for (int i = 0; i < 3; ++i) {
        sheet.tabs().setCurrentIndex(i);
        // Lets pending layout and paint events run, so the picture shows the page just switched
        // to.
        test::PumpFor(std::chrono::milliseconds(30));
        test::SaveShot(sheet, QStringLiteral("settings_%1_%2").arg(QString::fromLatin1(names[i]), QString::fromLatin1(GetParam().tag)));
    }
}

// GoogleTest accepts only ASCII letters, digits and underscores in these names, so the tag is used
// and not the folder name.
INSTANTIATE_TEST_SUITE_P(ShippedSkins, SettingSheetShots,
                         ::testing::Values(ShippedSkin{"经典", "classic"}, ShippedSkin{"夜色", "night"}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(SettingSheetTest, ThePlanPageEditsAllowancesAndReconnectingAndApplyTakesThemOver) {
    values.usage.cycleStartDay = 15;
    std::vector<SheetValues> taken;
    CSetting_sheet sheet(values, sound, Dir());
    sheet.SetTakeOver([&](const SheetValues& v) { taken.push_back(v); });
    sheet.tabs().setCurrentIndex(3);
    auto* start = sheet.usagePage().findChild<QSpinBox*>(QStringLiteral("cycleStartDay"));
    auto* data = sheet.usagePage().findChild<QSpinBox*>(QStringLiteral("dataLimit"));
    ASSERT_TRUE(start && data);
    EXPECT_EQ(start->value(), 15);
    EXPECT_EQ(data->text(), QStringLiteral("不限")) << "no allowance until one is set";
    // The spin box holds its value to its range, so 40 becomes 31 at once; no message appears,
    // unlike with the dial page's text fields.
    start->setValue(40);
    data->setValue(500);
    sheet.usagePage().findChild<QCheckBox*>(QStringLiteral("reconnect"))->setChecked(true);
    EXPECT_TRUE(sheet.applyButton().isEnabled());
    sheet.Apply();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].usage, (UsagePlan{31, 500, 0, false, true})) << "the start day stops at 31";
    sheet.Apply();
    EXPECT_EQ(taken.size(), 1u) << "nothing new to take over";
}

} // namespace
} // namespace nb
