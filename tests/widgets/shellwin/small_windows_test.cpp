/*
 * Checks the history chooser and the about box, first plain and then dressed in the shipped skins.
 * The chooser gets the handle of a recording window, so a click on a button comes back as a
 * message that can be compared. The about box is examined directly through its child widgets,
 * which are found by object name. Each test also saves pictures of the windows to the screenshot
 * folder.
 */
#include "recording_window.h"
#include "gui/shell/about_dlg.h"
#include "gui/pages/history_chooser_page.h"
#include "core/messages.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace nb {
namespace {

TEST(HistoryChooserTest, EachButtonAsksForItsList)
{
    // Declared before the page so that it is destroyed after it; the page has its handle.
    test::RecordingWindow main;
    CHistoryChooserPage page;
    page.SetMainWindow(main.handle());
    page.resize(360, 260);
    page.show();

    // id is the button's object name and list the wParam its click must send: "1019" has to ask
    // for list 2.
    const struct { const char* id; const char* label; WPARAM list; } buttons[] = {
        {"1018", "发送短信", 1}, {"1019", "接收短信", 2}, {"1020", "拨打电话", 3},
        {"1021", "已接电话", 4}, {"1022", "未接电话", 5}, {"1023", "上网记录", 6},
    };
    std::vector<test::Received> expected;
    for (const auto& b : buttons) {
        auto* button = page.findChild<QPushButton*>(QString::fromLatin1(b.id));
        ASSERT_NE(button, nullptr) << b.id;
        EXPECT_EQ(button->text(), QString::fromUtf8(b.label));
        button->click();
        expected.push_back({UM_SHOW_HISTORY, b.list, 0});
    }
    // The messages are collected through the event loop, not at the click. The comparison then
    // covers their order as well, and an lParam of 0 for each.
    ASSERT_TRUE(main.WaitFor(expected.size()));
    EXPECT_EQ(main.received, expected);
    page.grab().save(QStringLiteral(NB_SCREENSHOT_DIR "/history_chooser.png"));
}

TEST(AboutTest, ShowsTitleVersionAndEndsWithItsButton)
{
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("关于LUMO NB-3150"));
    auto* version = about.findChild<QLabel*>(QStringLiteral("version"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), QStringLiteral("LUMO NB-3150 1.0(1.0.2.0)"));
    auto* ok = about.findChild<QPushButton*>(QStringLiteral("IDOK"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("确定"));
    about.show();
    about.grab().save(QStringLiteral(NB_SCREENSHOT_DIR "/about.png"));
    // The dialog was opened with show(), so no exec() loop has to be left: the click alone must
    // set the result and hide it.
    ok->click();
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
}

TEST(SkinnedWindowsTest, ShippedSkinsDressTheSmallWindows)
{
    const QDir skins(QStringLiteral(NB_SOURCE_DATA_DIR "/skin"));
    int dressed = 0;
    for (const QString& name : skins.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir skin(skins.filePath(name));
        // The about box takes sub.000 and the chooser main.000, so a folder lacking either one is
        // passed over.
        if (!skin.exists(QStringLiteral("sub.000")) || !skin.exists(QStringLiteral("main.000")))
            continue;
        CAboutDlg about(skin.filePath(QStringLiteral("sub.000")));
        CHistoryChooserPage chooser(skin.filePath(QStringLiteral("main.000")));
        EXPECT_FALSE(about.styleSheet().isEmpty()) << name.toStdString();
        about.show();
        chooser.resize(360, 260);
        chooser.show();
        about.grab().save(QStringLiteral(NB_SCREENSHOT_DIR "/about_%1.png").arg(name));
        chooser.grab().save(QStringLiteral(NB_SCREENSHOT_DIR "/history_chooser_%1.png").arg(name));
        ++dressed;
    }
    // Without a usable skin the loop has checked nothing, so the test is reported as skipped, not
    // passed.
    if (dressed == 0)
        GTEST_SKIP() << "no complete skin in the data folder";
}

} // namespace
} // namespace nb
