/*
 * Tests the ring, skin and dial pages of the settings one by one, without the sheet that holds
 * them. A page is built from a SheetValues and, for ring and skin, a program folder; Activate then
 * fills its lists, user actions change the choice and call the modified handler, and Store writes
 * the page's own fields into another SheetValues. The list tests therefore lay out files first,
 * activate, act on the widgets and compare what Store gives. The dial page differs: its typed
 * fields must pass ReadBack before Store hands them out.
 */
#include "gui/settings/setting_dial_page.h"
#include "gui/settings/setting_ring_page.h"
#include "gui/settings/setting_skin_page.h"
#include "gui/settings/sound_file_names.h"
#include "settings_fixture.h"
#include "widget_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>

namespace nb {
namespace {

using List = CSetting_Ring_page::List;

QStringList Names(const QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
}

// The item text is the bare display name, so the full path is read from the item's user role;
// without a current item the result is an empty string.
QString CurrentPath(const QListWidget* list) {
    return list->currentItem() ? list->currentItem()->data(Qt::UserRole).toString() : QString();
}

TEST(SoundFileNamesTest, OnlyTheExactKindsAfterTheFirstDotAreOffered) {
    const struct { const char* name; bool offered; } cases[] = {
        {"tone.wav", true}, {"tone.WAV", true}, {"tone.mid", true}, {"tone.MID", true},
        {"tone.Wav", false}, {"my.tone.wav", false}, {"tone", false}, {"tone.wav.bak", false}, {".wav", true},
    };
    // The kind is what follows the first dot, compared by case: "my.tone.wav" gives "tone.wav" and
    // is refused, "tone.Wav" matches neither accepted spelling, while ".wav" passes with nothing
    // before the dot.
    for (const auto& c : cases) EXPECT_EQ(IsOfferedSoundFile(QString::fromUtf8(c.name)), c.offered) << c.name;
    EXPECT_EQ(SoundDisplayName(QStringLiteral("/a/b.c/经典.wav")), QStringLiteral("经典"));
    EXPECT_EQ(SoundDisplayName(QStringLiteral("/a/b.c/tone")), QString());
}

class RingPageTest : public test::SettingsFixture {};

TEST_F(RingPageTest, ListsTheSoundFoldersAndSelectsTheSettings) {
    for (const char* f : {"sound/ring/tone.wav", "sound/ring/tone.Wav", "sound/ring/my.tone.wav",
                          "sound/ring/bell.mid", "sound/ring/notes.txt", "sound/sms/ding.wav", "elsewhere/own.wav"})
        Touch(f);
    values.ring = Path("sound/ring/tone.wav");
    values.sms = Path("elsewhere/own.wav");
    CSetting_Ring_page page(values, sound, Dir());
    page.Activate();
    // Of the five files in the ring folder three are refused by kind, and the remaining two come
    // in name order, not in the order they were made.
    EXPECT_EQ(Names(page.list(List::Ring)), (QStringList{"bell", "tone"}));
    EXPECT_EQ(CurrentPath(page.list(List::Ring)), QString::fromStdString(values.ring));
    // A setting outside the folder is offered as the last item, selected.
    EXPECT_EQ(Names(page.list(List::Sms)), (QStringList{"ding", "own"}));
    EXPECT_EQ(CurrentPath(page.list(List::Sms)), QString::fromStdString(values.sms));

    SheetValues stored;
    page.Store(stored);
    EXPECT_EQ(stored.ring, values.ring);
    EXPECT_EQ(stored.sms, values.sms);
    EXPECT_TRUE(stored.notifications);
}

TEST_F(RingPageTest, AMissingSoundFolderLeavesOnlyTheCurrentSetting) {
    values.ring = "/nowhere/ring.wav";
    values.sms = "/nowhere/sms.wav";
    CSetting_Ring_page page(values, sound, Dir());
    page.Activate();
    // The folder gives no files, so the one item comes from the setting itself, though the test
    // makes no file at that path.
    EXPECT_EQ(Names(page.list(List::Ring)), QStringList{"ring"});
    EXPECT_EQ(Names(page.list(List::Sms)), QStringList{"sms"});
    EXPECT_EQ(CurrentPath(page.list(List::Sms)), QStringLiteral("/nowhere/sms.wav"));
}

TEST_F(RingPageTest, ChoosingBrowsingAndTheCheckBoxChangeTheValuesAndMarkThePage) {
    for (const char* f : {"sound/ring/a.wav", "sound/ring/b.wav", "sound/sms/c.wav", "other/d.wav"}) Touch(f);
    values.ring = Path("sound/ring/a.wav");
    values.sms = Path("sound/sms/c.wav");
    CSetting_Ring_page page(values, sound, Dir());
    int marks = 0;
    // Set before Activate, so that a mark made while the lists are filled and their current items
    // selected would be counted and fail the check for 0.
    page.SetModifiedHandler([&] { ++marks; });
    page.Activate();
    EXPECT_EQ(marks, 0) << "filling is no change";

    page.list(List::Ring)->setCurrentRow(1);
    EXPECT_EQ(marks, 1);
    // Browsing to a file the list holds selects it instead of adding it again.
    QString chosen = QString::fromStdString(Path("sound/sms/c.wav"));
    // The chooser reads `chosen` by reference at the time of the call, so assigning to it changes
    // what the next Browse gets.
    page.SetFileChooser([&](QWidget*) { return chosen; });
    page.Browse(List::Sms);
    EXPECT_EQ(page.list(List::Sms)->count(), 1);
    EXPECT_EQ(page.activeList(), List::Sms);
    chosen = QString::fromStdString(Path("other/d.wav"));
    page.Browse(List::Sms);
    EXPECT_EQ(Names(page.list(List::Sms)), (QStringList{"c", "d"}));
    EXPECT_EQ(CurrentPath(page.list(List::Sms)), chosen);
    // An empty path stands for a cancelled file dialog; neither the ring choice nor the active
    // list may change.
    chosen.clear();
    page.Browse(List::Ring);
    EXPECT_EQ(page.activeList(), List::Sms) << "a cancelled browse changes nothing";
    page.findChild<QCheckBox*>(QStringLiteral("notifications"))->setChecked(false);
    auto* onTop = page.findChild<QCheckBox*>(QStringLiteral("onTop"));
    ASSERT_NE(onTop, nullptr);
    EXPECT_TRUE(onTop->isChecked()) << "on by default";
    onTop->setChecked(false);

    SheetValues stored;
    page.Store(stored);
    EXPECT_EQ(stored.ring, Path("sound/ring/b.wav"));
    EXPECT_EQ(stored.sms, Path("other/d.wav"));
    EXPECT_FALSE(stored.notifications);
    EXPECT_FALSE(stored.onTop);
    // One mark was counted after the row change; the browses and the two check boxes add the other
    // four.
    EXPECT_EQ(marks, 5);
}

TEST_F(RingPageTest, PlaysTheActiveListsSoundUntilStoppedOrLeft) {
    for (const char* f : {"sound/ring/a.wav", "sound/sms/c.wav"}) Touch(f);
    // The fixture's values hold empty sound paths, so no item is selected at first although both
    // lists have one file.
    CSetting_Ring_page page(values, sound, Dir());
    page.Activate();
    auto* play = page.findChild<QPushButton*>(QStringLiteral("1085"));
    auto* stop = page.findChild<QPushButton*>(QStringLiteral("1032"));
    ASSERT_TRUE(play && stop);
    EXPECT_FALSE(stop->isEnabled());

    play->click();
    EXPECT_TRUE(sound.plays.empty()) << "nothing selected, nothing played";
    page.list(List::Sms)->setCurrentRow(0);
    play->click();
    ASSERT_EQ(sound.plays.size(), 1u);
    EXPECT_EQ(sound.plays[0], Path("sound/sms/c.wav"));
    EXPECT_TRUE(sound.looped);
    EXPECT_FALSE(play->isEnabled());
    EXPECT_TRUE(stop->isEnabled());
    stop->click();
    EXPECT_EQ(sound.stops, 1);
    EXPECT_TRUE(play->isEnabled());

    play->click();
    page.Leave();
    EXPECT_EQ(sound.stops, 2) << "leaving the page stops the sound";
    EXPECT_FALSE(page.playing());

    // The fake now reports that playback did not start, so the page has to show a message and
    // leave Play enabled instead of waiting for a Stop.
    sound.starts = false;
    test::BoxRecorder boxes;
    play->click();
    EXPECT_EQ(boxes.Texts(), QStringList{"该声音文件不能播放！"});
    EXPECT_TRUE(play->isEnabled());

    // Without any sound output the file is not to blame.
    sound.output = false;
    play->click();
    EXPECT_EQ(boxes.Texts().back(), QStringLiteral("没有可用的声音输出设备，不能播放声音。"));
}

class SkinPageTest : public test::SettingsFixture {};

TEST_F(SkinPageTest, ListsOnlyUsableFoldersAndPreviewsTheCurrentSkin) {
    CopySkin(QStringLiteral("经典"), "classic");
    CopySkin(QStringLiteral("夜色"), "night");
    CopySkin(QStringLiteral("经典"), ".hidden");
    CopySkin(QStringLiteral("经典"), "incomplete");
    // CopySkin makes a complete folder of four files; taking one away is enough to make it
    // unusable.
    std::filesystem::remove(Path("skin/incomplete/sub.000"));
    Touch("skin/loose.txt");
    values.skin = "night";
    CSetting_Skin_page page(values, Dir());
    int marks = 0;
    page.SetModifiedHandler([&] { ++marks; });
    page.Activate();
    EXPECT_EQ(Names(page.list()), (QStringList{"classic", "night"}));
    EXPECT_EQ(page.list()->currentItem()->text(), QStringLiteral("night"));
    EXPECT_TRUE(page.hasPicture());
    EXPECT_TRUE(page.description().startsWith(QStringLiteral("夜色")));
    EXPECT_EQ(marks, 0);

    page.list()->setCurrentRow(0);
    EXPECT_EQ(page.skin(), QStringLiteral("classic"));
    EXPECT_TRUE(page.description().startsWith(QStringLiteral("经典")));
    EXPECT_EQ(marks, 1);
    SheetValues stored;
    page.Store(stored);
    EXPECT_EQ(stored.skin, "classic");
}

TEST_F(SkinPageTest, ASkinWhoseDescriptionIsGoneLeavesTheListOnPreview) {
    CopySkin(QStringLiteral("经典"), "classic");
    CopySkin(QStringLiteral("夜色"), "night");
    values.skin = "classic";
    CSetting_Skin_page page(values, Dir());
    page.Activate();
    ASSERT_EQ(page.list()->count(), 2);
    // Removed after Activate, so the folder is still in the list and its loss shows when the row
    // is selected. The page then drops the item and goes back to the skin chosen before.
    std::filesystem::remove(Path("skin/night/tip.txt"));
    page.list()->setCurrentRow(1);
    EXPECT_EQ(Names(page.list()), QStringList{"classic"});
    EXPECT_EQ(page.skin(), QStringLiteral("classic")) << "the skin chosen before stays";
    EXPECT_EQ(page.list()->currentItem()->text(), QStringLiteral("classic"));
}

TEST_F(SkinPageTest, NoUsableSkinGivesAnEmptyListAndNoPreview) {
    CopySkin(QStringLiteral("经典"), "broken");
    std::filesystem::remove(Path("skin/broken/OutLine.bmp"));
    // The current setting names the unusable folder itself: nothing can be selected, yet Store
    // must hand back "broken" and not an empty name.
    values.skin = "broken";
    CSetting_Skin_page page(values, Dir());
    page.Activate();
    EXPECT_EQ(page.list()->count(), 0);
    EXPECT_FALSE(page.hasPicture());
    EXPECT_TRUE(page.description().isEmpty());
    SheetValues stored;
    page.Store(stored);
    EXPECT_EQ(stored.skin, "broken") << "the setting is kept as it was";
}

TEST(DialPageTest, FieldsAreCheckedCountFirstWithTheirBounds) {
    test::BoxRecorder boxes;
    const SheetValues values{"", "", "", 5, 3, true};
    {
        // The labels promise the bounds the check holds to.
        CSetting_Dial_page page(values);
        QStringList labels;
        for (const QLabel* label : page.findChildren<QLabel*>()) labels << label->text();
        EXPECT_TRUE(labels.join('|').contains(QStringLiteral("（0-31）"))) << labels.join('|').toStdString();
        EXPECT_TRUE(labels.join('|').contains(QStringLiteral("（1-10）")));
    }
    // The last two columns are what Store gives afterwards. ReadBack takes over both fields or
    // neither: "12" with "11" stores the starting 5 and 3, not 12, since the count fails. Blanks
    // around a number are allowed, so " 0 " gives 0, but "12x" is not cut down to 12.
    const struct {
        const char* min;
        const char* count;
        const char* message;
        int minimum, checks;
    } cases[] = {
        {"31", "10", nullptr, 31, 10},
        {" 0 ", "1", nullptr, 0, 1},
        {"32", "3", "请填入一个在0和31之间的整数。", 5, 3},
        {"-1", "3", "请填入一个在0和31之间的整数。", 5, 3},
        {"12", "0", "请填入一个在1和10之间的整数。", 5, 3},
        {"12", "11", "请填入一个在1和10之间的整数。", 5, 3},
        {"abc", "3", "请键入一个整数。", 5, 3},
        {"12", "", "请键入一个整数。", 5, 3},
        {"12x", "3", "请键入一个整数。", 5, 3},
        {"99", "abc", "请键入一个整数。", 5, 3},  // the count is checked first
    };
    for (const auto& c : cases) {
        // The recorder is shared by the cases and compared as a whole, so it is emptied before
        // each one.
        boxes.boxes.clear();
        CSetting_Dial_page page(values);
        page.findChild<QLineEdit*>(QStringLiteral("1027"))->setText(QString::fromUtf8(c.min));
        page.findChild<QLineEdit*>(QStringLiteral("1028"))->setText(QString::fromUtf8(c.count));
        EXPECT_EQ(page.ReadBack(), c.message == nullptr) << c.min << " / " << c.count;
        EXPECT_EQ(boxes.Texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{})
            << c.min << " / " << c.count;
        SheetValues stored;
        page.Store(stored);
        EXPECT_EQ(stored.minSignal, c.minimum) << c.min;
        EXPECT_EQ(stored.checkCount, c.checks) << c.count;
    }
}

TEST(DialPageTest, TypingMarksThePage) {
    CSetting_Dial_page page(SheetValues{"", "", "", 5, 3, true});
    int marks = 0;
    page.SetModifiedHandler([&] { ++marks; });
    auto* min = page.findChild<QLineEdit*>(QStringLiteral("1027"));
    EXPECT_EQ(min->text(), QStringLiteral("5"));
    QTest::keyClick(min, Qt::Key_7);
    EXPECT_EQ(marks, 1);
}

} // namespace
} // namespace nb
