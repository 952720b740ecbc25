/*
 * Checks the start-up splash: its background at several pixel ratios, the text of each step, and
 * how it makes way for dialogs. A step is sent as UM_SPLASH_STEP with its number in lParam. text()
 * follows at once, but the drawn text comes from a worker and reaches the window through the event
 * loop. Tests that look for drawn text therefore poll, or wait for the thread pool and then
 * process events.
 */
#include "core/messages.h"
#include "gui/shell/splash_dlg.h"

#include <QDialog>
#include <QImage>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <memory>

namespace nb {
namespace {

// The strip runs along the bottom edge, from y 275 to the window's height of 300, where the step
// text appears. Comparing two grabs tells whether text is drawn without knowing its glyphs.
QImage TextStrip(CSplashDlg& splash)
{
    return splash.grab(QRect(50, 275, 450, 25)).toImage();
}

TEST(SplashTest, PictureDrawnAtBuildTimeForEachPixelRatio)
{
    // Two picture sizes cover all ratios here: 1.25 and 3.0 both get the 1000x600 one, which still
    // measures 500x300 in device-independent units.
    const struct {
        qreal screen;
        QSize pixels;
    } cases[] = {{1.0, {500, 300}}, {1.25, {1000, 600}}, {2.0, {1000, 600}}, {3.0, {1000, 600}}};
    for (const auto& c : cases) {
        const QImage picture = SplashBackground(c.screen);
        EXPECT_EQ(picture.size(), c.pixels) << c.screen;
        EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(500, 300)) << c.screen;
        // Drawn, not blank: the lettering differs from the background.
        EXPECT_NE(picture.pixel(5, 5), picture.pixel(picture.width() / 8, picture.height() * 118 / 300 - 10 * picture.height() / 300))
            << c.screen;
    }
}

TEST(SplashTest, APictureReadAheadIsTheSameAndServesOnlyItsRatio)
{
    PrepareSplashBackground(1.0);
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
    // One call can take the picture read ahead and the other has to read it again; both must give
    // the same pixels.
    EXPECT_EQ(SplashBackground(1.0), SplashBackground(1.0)) << "the second is read anew";
    PrepareSplashBackground(2.0);
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
    // The picture waiting is for ratio 2.0; handing it out here would give 1000x600.
    EXPECT_EQ(SplashBackground(1.0).size(), QSize(500, 300));
}

TEST(SplashTest, EachStepShowsItsText)
{
    CSplashDlg splash;
    splash.show();
    EXPECT_EQ(splash.text(), QStringLiteral("1234"));

    // Numbers outside 0 to 7 give an empty text. 9 follows 0 and 8 follows 7, so an old text has
    // to be replaced, not just never set.
    const struct { int step; const char* text; } steps[] = {
        {0, "检查通信端口！..."},
        {9, ""},
        {1, "装载皮肤！..."},
        {2, "检查RAS网络连接状态..."},
        {3, "准备支持RAS网络..."},
        {4, "打开端口..."},
        {5, "检查RUIM卡..."},
        {6, "启动短信数量检查..."},
        {7, "启动来信和来电监控...装载配置参数...检查皮肤控件的安装..."},
        {8, ""},
        {-1, ""},
        {10, ""},
    };
    for (const auto& s : steps) {
        SendMessage(splash.handle(), UM_SPLASH_STEP, 0, s.step);
        EXPECT_EQ(splash.text(), QString::fromUtf8(s.text)) << "step " << s.step;
    }
}

TEST(SplashTest, AnEmptyStepErasesTheOldText)
{
    CSplashDlg splash;
    splash.show();
    // A new splash starts with the text "1234", so an empty step is sent first to get the bare
    // background as the reference.
    SendMessage(splash.handle(), UM_SPLASH_STEP, 0, 9);
    const QImage empty = TextStrip(splash);
    SendMessage(splash.handle(), UM_SPLASH_STEP, 0, 0);
    // Drawn by a worker, shown as soon as it is there.
    EXPECT_TRUE(QTest::qWaitFor([&] { return TextStrip(splash) != empty; })) << "the text is drawn";
    // No wait this time: the old text must be gone in the very next grab.
    SendMessage(splash.handle(), UM_SPLASH_STEP, 0, 9);
    EXPECT_EQ(TextStrip(splash), empty) << "the background shows through again";
    splash.grab().save(QStringLiteral(NB_SCREENSHOT_DIR "/splash_empty.png"));
}

TEST(SplashTest, ASplashGoneBeforeItsTextsAreDrawnIsLeftAlone)
{
    auto splash = std::make_unique<CSplashDlg>();
    splash->show();
    // Destroyed while its texts may still be in the making. Waiting for the pool and then
    // processing events makes any late delivery happen inside this test.
    splash.reset();
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
    // The texts it was owed arrive for nobody.
    QCoreApplication::processEvents();
}

TEST(SplashTest, BorderlessTopmostAndCentred)
{
    CSplashDlg splash;
    splash.show();
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(splash.size(), QSize(500, 300));
    EXPECT_EQ(CSplashDlg::LastClientRect(), QRect(0, 0, 500, 300));
    SendMessage(splash.handle(), UM_SPLASH_STEP, 0, 7);
    // The worker has to finish before the events are processed, or the saved picture could lack
    // the step's text.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
    QCoreApplication::processEvents();
    splash.grab().save(QStringLiteral(NB_SCREENSHOT_DIR "/splash.png"));
}

TEST(SplashTest, StepsAsideWhileADialogWaitsForTheUser)
{
    CSplashDlg splash;
    splash.show();
    // Two dialogs, because the splash may return only when the last one is hidden: closing box
    // while pin is open must not bring it back.
    QDialog pin;
    QDialog box;
    pin.show();
    EXPECT_FALSE(splash.isVisible()) << "a topmost splash would cover the dialog";
    box.show();
    box.hide();
    EXPECT_FALSE(splash.isVisible()) << "another dialog is still open";
    pin.hide();
    EXPECT_TRUE(splash.isVisible()) << "back for the rest of the start-up";
    QWidget plain;
    plain.show();
    EXPECT_TRUE(splash.isVisible()) << "only dialogs move it";
}

} // namespace
} // namespace nb
