// The windows that come up over the main window on a desktop with a window
// manager and no compositor: the PIN dialog, a message box, the tray
// menu, the About dialog and a list's menu show their drawing on the screen,
// not a black rectangle, in both languages and at 1x and 2x. Set
// NB3150_SCREENSHOT_DIR to keep the grabs as PPM files to look at.
#include "desktop_run.h"

#include <QDir>
#include <QFile>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace nb::test {
namespace {

constexpr auto kComesUp = 30s;

struct Look {
    const char* name;
    const char* locale;
    const char* scale;
    bool english;
};

// The window of that title in the language of the run (xdotool's patterns
// have no alternatives).
QString titled(const Look& look, const char* chinese, const char* english) {
    return QStringLiteral("^%1$").arg(QString::fromUtf8(look.english ? english : chinese));
}

void keep(const std::vector<unsigned>& pixels, const QRect& area, const std::string& name) {
    const QString dir = qEnvironmentVariable("NB3150_SCREENSHOT_DIR");
    if (dir.isEmpty() || pixels.empty()) return;
    QDir().mkpath(dir);
    QFile file(dir + QLatin1Char('/') + QString::fromStdString(name) + QStringLiteral(".ppm"));
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QStringLiteral("P6\n%1 %2\n255\n").arg(area.width()).arg(area.height()).toLatin1());
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(pixels.size() * 3));
    for (unsigned p : pixels) bytes.append(char(p >> 16)).append(char(p >> 8)).append(char(p));
    file.write(bytes);
}

// Drawn text on a ground: many shades (the glyphs' smoothed edges), and
// hardly a pixel of the black an unpainted window shows.
::testing::AssertionResult Painted(const DesktopSession& desk, const QRect& area, const std::string& name) {
    const std::vector<unsigned> pixels = desk.Grab(area);
    keep(pixels, area, name);
    if (pixels.empty()) return ::testing::AssertionFailure() << name << ": nothing grabbed";
    std::size_t black = 0;
    std::set<unsigned> shades;
    for (unsigned p : pixels) {
        if (p == 0) ++black;
        shades.insert(p);
    }
    if (black * 10 > pixels.size() || shades.size() < 8)
        return ::testing::AssertionFailure() << name << ": " << black << " of " << pixels.size()
                                             << " pixels black, " << shades.size() << " shades";
    return ::testing::AssertionSuccess();
}

// A menu opens at the pointer, below it or, short of room, above it: the
// strip to the right of the pointer on the side it went to is the menu's.
void ExpectMenuPainted(const DesktopSession& desk, const QPoint& pointer, const std::string& name) {
    const QRect below(pointer + QPoint(10, 8), QSize(100, 40));
    const QRect above(pointer + QPoint(10, -48), QSize(100, 40));
    const std::vector<unsigned> belowBefore = desk.Grab(below);
    const std::vector<unsigned> aboveBefore = desk.Grab(above);
    desk.Click(pointer, 3);
    QRect menu;
    const bool opened = PollUntil(
        [&] {
            if (desk.Grab(below) != belowBefore) menu = below;
            else if (desk.Grab(above) != aboveBefore) menu = above;
            return !menu.isNull();
        },
        5s);
    if (!opened) {
        const QRect all(0, 0, DesktopSession::kWidth, DesktopSession::kHeight);
        keep(desk.Grab(all), all, name + "-not-opened");
        ADD_FAILURE() << name << ": no menu at " << pointer.x() << "," << pointer.y();
        return;
    }
    // Let the menu settle before judging it.
    QThread::msleep(300);
    EXPECT_TRUE(Painted(desk, menu, name));
}

class PaintedWindows : public ::testing::TestWithParam<Look> {};

TEST_P(PaintedWindows, DialogsBoxesAndMenusShowTheirDrawing) {
    DesktopSession desk;
    if (!desk.problem().isEmpty()) GTEST_SKIP() << desk.problem().toStdString();
    const Look look = GetParam();
    const std::string tag = std::string(look.name) + "-";

    AppRun app(LockedRuim());
    QProcessEnvironment env;
    if (std::string(look.scale) != "1") env.insert("QT_SCALE_FACTOR", look.scale);
    if (look.english) {
        env.insert("LANG", look.locale);
        env.insert("LANGUAGE", "en");
    }
    const std::string commands = StartOnDesktop(app, desk, env);

    const unsigned long pin = desk.WaitForWindow(titled(look, "RUIM卡被锁!", "RUIM card locked!"), kComesUp);
    ASSERT_NE(pin, 0u) << "no PIN dialog";
    ASSERT_TRUE(PollUntil([&] { return desk.ActiveWindow() == pin; }, 5s));
    EXPECT_TRUE(Painted(desk, desk.ScreenArea(pin), tag + "pin"));

    desk.Type(QStringLiteral("1111"));
    desk.Key(QStringLiteral("Return"));
    const unsigned long box = desk.WaitForWindow(QStringLiteral("^LUMO NB-3150$"), kComesUp);
    ASSERT_NE(box, 0u) << "no wrong-PIN message";
    ASSERT_TRUE(PollUntil([&] { return desk.ActiveWindow() == box; }, 5s));
    EXPECT_TRUE(Painted(desk, desk.ScreenArea(box), tag + "message-box"));
    desk.Key(QStringLiteral("Return"));
    ASSERT_TRUE(PollUntil([&] { return desk.ActiveWindow() == pin; }, 10s));
    desk.Type(QStringLiteral("1234"));
    desk.Key(QStringLiteral("Return"));
    ASSERT_TRUE(app.WaitForEvent("activity 10", kComesUp)) << "the card was not unlocked";

    const unsigned long main = desk.WaitForWindow(QStringLiteral("^LUMO NB-3150$"), kComesUp);
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(app.WaitForEvent("window", kComesUp));
    // The tray icon, first in the panel along the bottom edge.
    ExpectMenuPainted(desk, QPoint(12, DesktopSession::kHeight - 14), tag + "tray-menu");
    // Send, read, call, hang up, dial up, phone book, history, conversations, About.
    for (int i = 0; i < 9; ++i) desk.Key(QStringLiteral("Down"));
    desk.Key(QStringLiteral("Return"));
    const unsigned long about = desk.WaitForWindow(titled(look, "关于LUMO NB-3150", "About LUMO NB-3150"), kComesUp);
    ASSERT_NE(about, 0u) << "no About dialog";
    ASSERT_TRUE(PollUntil([&] { return desk.ActiveWindow() == about; }, 5s));
    EXPECT_TRUE(Painted(desk, desk.ScreenArea(about), tag + "about"));
    desk.Key(QStringLiteral("Escape"));

    std::ofstream(commands, std::ios::app) << "click BOOK\n";
    const unsigned long book = desk.WaitForWindow(titled(look, "电话簿", "Phone book"), kComesUp);
    ASSERT_NE(book, 0u) << "no phone book";
    ASSERT_TRUE(PollUntil([&] { return desk.ActiveWindow() == book; }, 5s));
    const QRect bookAt = desk.ScreenArea(book);
    ExpectMenuPainted(desk, bookAt.topLeft() + QPoint(bookAt.width() / 3, bookAt.height() / 2), tag + "list-menu");
    desk.Key(QStringLiteral("Escape"));

    app.Terminate();
    EXPECT_EQ(app.WaitForExit(20s), 0);
}

INSTANTIATE_TEST_SUITE_P(Looks, PaintedWindows,
                         ::testing::Values(Look{"chinese-1x", "zh_CN.UTF-8", "1", false}, Look{"english-1x", "en_US.UTF-8", "1", true},
                                           Look{"chinese-2x", "zh_CN.UTF-8", "2", false}, Look{"english-2x", "en_US.UTF-8", "2", true}),
                         [](const ::testing::TestParamInfo<Look>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

} // namespace
} // namespace nb::test
