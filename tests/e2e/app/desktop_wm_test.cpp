// The built program on a desktop with a real window manager and a tray
// panel: a locked card's PIN dialog is in front of the splash and takes the
// keyboard, also after a wrong PIN; the phone book opens on the screen, as
// a window of the main window; at 2x the main window still fits the screen.
#include "desktop_run.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

namespace nb::test {
namespace {

constexpr auto kShowUp = 30s;

bool AtTop(const DesktopSession& desk, unsigned long window) {
    const std::vector<unsigned long> stack = desk.Stacking();
    return !stack.empty() && stack.back() == window;
}

std::ptrdiff_t StackPlace(const std::vector<unsigned long>& stack, unsigned long window) {
    return std::find(stack.begin(), stack.end(), window) - stack.begin();
}

TEST(DesktopWindows, PinDialogInFrontAndTypedToThenThePhoneBookOnTheScreen) {
    DesktopSession desk;
    if (!desk.problem().isEmpty()) GTEST_SKIP() << desk.problem().toStdString();

    AppRun app(LockedRuim());
    const std::string commands = StartOnDesktop(app, desk);

    const unsigned long pin = desk.WaitForWindow(QStringLiteral("^RUIM卡被锁!$"), kShowUp);
    ASSERT_NE(pin, 0u) << "no PIN dialog on the screen";
    EXPECT_TRUE(PollUntil([&] { return AtTop(desk, pin); }, 5s)) << "above the splash and everything else";
    ASSERT_TRUE(PollUntil([&] { return desk.ActiveWindow() == pin; }, 5s)) << "the PIN dialog has the keyboard";

    desk.Type(QStringLiteral("1111"));
    desk.Key(QStringLiteral("Return"));
    const unsigned long box = desk.WaitForWindow(QStringLiteral("^LUMO NB-3150$"), kShowUp);
    ASSERT_NE(box, 0u) << "no wrong-PIN message";
    EXPECT_TRUE(PollUntil([&] { return desk.ActiveWindow() == box; }, 5s));
    desk.Key(QStringLiteral("Return"));
    // Back in the emptied field: the next digits typed are the PIN.
    ASSERT_TRUE(PollUntil([&] { return desk.ActiveWindow() == pin; }, 10s)) << "the keyboard went back to the PIN";
    desk.Type(QStringLiteral("1234"));
    desk.Key(QStringLiteral("Return"));
    ASSERT_TRUE(app.WaitForEvent("activity 10", kShowUp)) << "the card was not unlocked";
    EXPECT_EQ(app.card().State().ruim, "READY");
    const auto lines = app.card().ReceivedLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "AT+RLOCK=1,1111"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "AT+RLOCK=1,1234"), 1);

    // The main window at the right edge: the phone book cannot go beside it
    // on the right, nor whole on the left.
    const unsigned long main = desk.WaitForWindow(QStringLiteral("^LUMO NB-3150$"), kShowUp);
    ASSERT_NE(main, 0u);
    const QRect mainAt = desk.Geometry(main);
    desk.Move(main, DesktopSession::kWidth - mainAt.width(), 0);
    std::ofstream(commands, std::ios::app) << "click BOOK\n";
    const unsigned long book = desk.WaitForWindow(QStringLiteral("^电话簿$"), kShowUp);
    ASSERT_NE(book, 0u) << "no phone book";
    // Where the X server shows its contents: xdotool counts a framed window's
    // title bar twice.
    const QRect screen(0, 0, DesktopSession::kWidth, DesktopSession::kHeight - 28);  // above the panel
    ASSERT_TRUE(PollUntil([&] { return screen.contains(desk.ScreenArea(book)); }, 5s))
        << "the phone book at " << desk.ScreenArea(book).x() << "," << desk.ScreenArea(book).y() << " size "
        << desk.ScreenArea(book).width() << "x" << desk.ScreenArea(book).height();
    EXPECT_EQ(desk.TransientFor(book), main) << "a window of the main window";
    const std::vector<unsigned long> stack = desk.Stacking();
    EXPECT_GT(StackPlace(stack, book), StackPlace(stack, main)) << "above the always-on-top main window";
}

// 2x on a 1280 x 800 screen: the 560 and 612 pixel tall forms would be
// 1120 and 1224 pixels; the program's scale comes down until the whole
// window is above the panel.
TEST(DesktopWindows, AtTwiceTheScaleTheMainWindowFitsAboveThePanel) {
    DesktopSession desk;
    if (!desk.problem().isEmpty()) GTEST_SKIP() << desk.problem().toStdString();
    for (const char* skin : {"经典", "夜色"}) {
        SCOPED_TRACE(skin);
        AppRun app;
        std::string settings = app.DefaultSettingsText();
        settings.replace(settings.find("skin_path=经典"), std::string("skin_path=经典").size(),
                         std::string("skin_path=") + skin);
        app.WriteSettings(settings);
        QProcessEnvironment env = desk.environment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("QT_SCALE_FACTOR", "2");
        app.Start({}, env);
        ASSERT_TRUE(app.WaitForEvent("window", kShowUp));
        const unsigned long main = desk.WaitForWindow(QStringLiteral("^LUMO NB-3150$"), kShowUp);
        ASSERT_NE(main, 0u);
        const QRect screen(0, 0, DesktopSession::kWidth, DesktopSession::kHeight - 28);  // above the panel
        QRect at;
        EXPECT_TRUE(PollUntil([&] { return screen.contains(at = desk.Geometry(main)); }, 5s))
            << "the main window at " << at.x() << "," << at.y() << " size " << at.width() << "x" << at.height();
        EXPECT_GT(at.height(), 700) << "still larger than at 1x";
        app.Terminate();
        EXPECT_EQ(app.WaitForExit(20s), 0);
    }
}

} // namespace
} // namespace nb::test
