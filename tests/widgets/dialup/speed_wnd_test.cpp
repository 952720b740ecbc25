/*
 * Tests the speed graph as a picture and the small window that shows it. Samples go into the graph
 * directly or, in the window, as UM_SPEED_SHOW messages; the graph keeps the latest 28 and Draw
 * paints them over a fixed background, receive bars upwards and send bars downwards. Several tests
 * compare single pixels with that bare background, so they depend on exact bar positions.
 * ClearGraph drops the bars and the figures in the tip.
 */
#include "gui/pages/speed_wnd.h"
#include "core/messages.h"
#include "gui/skin/art.h"
#include "widget_fixture.h"

#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

namespace nb {
namespace {

SpeedInfo Speed(int receive, int send, int seconds = 0) { return SpeedInfo{receive, send, seconds}; }

TEST(SpeedGraphTest, BarHeightFollowsTheSpeedUpTo19) {
    // The expected heights fit 36 * speed / 19 rounded down, held between 0 and 36: 10 gives 360 /
    // 19 = 18.9, so 18, and 500 is held at 36.
    const struct { int speed, pixels; } cases[] = {{0, 0}, {-4, 0}, {1, 1}, {10, 18}, {18, 34}, {19, 36}, {500, 36}};
    for (const auto& c : cases) EXPECT_EQ(CSpeedGraph::BarHeight(c.speed), c.pixels) << c.speed;
}

TEST(SpeedGraphTest, TheTwentyNinthSampleDropsTheOldest) {
    CSpeedGraph graph;
    // With 28 places, sample 1 is gone after the 29th, so index 0 holds sample 2 and index 27
    // sample 29.
    for (int i = 1; i <= 29; ++i) graph.AddSample(Speed(i, 100 + i, i));
    ASSERT_EQ(graph.count(), CSpeedGraph::kBars);
    EXPECT_EQ(graph.receive(0), 2);
    EXPECT_EQ(graph.send(0), 102);
    EXPECT_EQ(graph.receive(27), 29) << "the newest is the rightmost";
    EXPECT_EQ(graph.connectedTime(), 29);
    graph.ClearGraph();
    EXPECT_EQ(graph.count(), 0);
}

// Whether the picture differs from the bare background at a point.
bool Drawn(const QImage& picture, int x, int y) {
    static const QImage background = ui::ResourceBitmap(164).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return picture.pixel(x, y) != background.pixel(x, y);
}

TEST(SpeedGraphTest, BarsStandOnTheBandAndHangBelowIt) {
    CSpeedGraph graph;
    const QImage empty = graph.Draw();
    for (int x = 20; x <= 102; ++x) {
        EXPECT_FALSE(Drawn(empty, x, 42)) << "no bar before the first sample, x " << x;
        EXPECT_FALSE(Drawn(empty, x, 67));
    }
    graph.AddSample(Speed(10, 19));
    graph.AddSample(Speed(0, 0));
    const QImage one = graph.Draw();
    // Receive 10 kB/s: 18 pixels, rows 25..42 at x 20 and 21.
    EXPECT_TRUE(Drawn(one, 20, 42));
    EXPECT_TRUE(Drawn(one, 21, 25));
    EXPECT_FALSE(Drawn(one, 20, 24));
    // Send 19 kB/s: the full 36 pixels, rows 67..102.
    EXPECT_TRUE(Drawn(one, 20, 67));
    EXPECT_TRUE(Drawn(one, 20, 102));
    EXPECT_FALSE(Drawn(one, 20, 103));
    // A speed of 0 draws nothing at the second place.
    EXPECT_FALSE(Drawn(one, 23, 42));
    EXPECT_FALSE(Drawn(one, 23, 67));
}

TEST(SpeedGraphTest, TheClockShowsTheTimeWithinTheDay) {
    CSpeedGraph a, b;
    // 3723 s is 01:02:03; another 86400 s is one full day, so both clocks must look alike, while a
    // single second more must show.
    a.AddSample(Speed(0, 0, 3723));
    b.AddSample(Speed(0, 0, 86400 + 3723));
    EXPECT_EQ(a.Draw(), b.Draw()) << "whole days are not shown";
    CSpeedGraph c;
    c.AddSample(Speed(0, 0, 3724));
    EXPECT_NE(a.Draw(), c.Draw());
}

TEST(SpeedWndTest, SamplesArriveByMessageAndFillTwentyEightBars) {
    CSpeedWnd window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.size(), QSize(110, 110));
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    const int speeds[] = {2, 5, 9, 14, 19, 12, 7, 3, 1, 6, 11, 17, 22, 15};
    for (int i = 0; i < 30; ++i) {
        const SpeedInfo info = Speed(speeds[i % 14], speeds[(i + 5) % 14] / 2, 3600 + 754 + i);
        // Posting returns before the window has handled the message, so each round waits for the
        // sample's own time, which is different in every round.
        ASSERT_TRUE(PostEvent(window.Handle(), UM_SPEED_SHOW, info));
        ASSERT_TRUE(test::PumpUntil([&] { return window.graph().connectedTime() == info.connectedTime; }));
    }
    EXPECT_EQ(window.graph().count(), 28);
    const QImage shown = window.grab().toImage();
    // Bars start three pixels apart from x 20, so the 28th covers x 20 + 27 * 3 = 101 and 102.
    EXPECT_TRUE(Drawn(shown, 101, 42)) << "the 28th bar ends at x 102";
    test::SaveShot(window, QStringLiteral("speed_window_28_bars"));

    window.ClearGraph();
    EXPECT_EQ(window.graph().count(), 0);
    EXPECT_EQ(window.HandleEvent(UM_SPEED_SHOW, std::any{}), 0) << "no record, nothing added";
}

TEST(SpeedWndTest, DraggingMovesTheWindow) {
    CSpeedWnd window;
    window.move(200, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint start = window.pos();
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(50, 50));
    // The global position is the press point moved by (30, 20); the window has to follow it by the
    // same distance.
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 50), QPointF(window.mapToGlobal(QPoint(50, 50)) + QPoint(30, 20)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &move);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(80, 70));
    EXPECT_EQ(window.pos(), start + QPoint(30, 20));
}

TEST(SpeedWndTest, TheScaleNamesAFullBarAndTheTipGivesTheRatesAndTheSessionsTotals) {
    CSpeedGraph graph;
    const QImage empty = graph.Draw();
    // The bottom row is left out. A full receive bar covers rows 7 to 42 and a full send bar 67 to
    // 102, so what is found in rows 0 to 6 and 103 to 109 cannot be a bar.
    const auto drawnIn = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = 20; x <= 102; ++x)
                if (Drawn(empty, x, y)) return true;
        return false;
    };
    EXPECT_TRUE(drawnIn(0, 7)) << "above the tallest receive bar";
    EXPECT_TRUE(drawnIn(103, 110)) << "below the longest send bar";

    CSpeedWnd window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.TipText(), QStringLiteral("尚无数据\n满格 19 KB/s"));
    // The last two numbers are bytes sent and bytes received, in that order, and 1234999 becomes
    // 1234 KB: divided by 1000 and cut, not rounded.
    const SpeedInfo info{12, 3, 3723, 1234999, 4567000};
    ASSERT_EQ(window.HandleEvent(UM_SPEED_SHOW, info), 1);
    const QString tip = QStringLiteral("接收 12 KB/s，发送 3 KB/s\n本次已接收 4567 KB，已发送 1234 KB\n连接时间 01:02:03\n满格 19 KB/s");
    EXPECT_EQ(window.TipText(), tip);
    QHelpEvent hover(QEvent::ToolTip, QPoint(50, 50), window.mapToGlobal(QPoint(50, 50)));
    QApplication::sendEvent(&window, &hover);
    EXPECT_EQ(QToolTip::text(), tip);
    window.ClearGraph();
    EXPECT_EQ(window.TipText(), QStringLiteral("尚无数据\n满格 19 KB/s")) << "a new connection starts without figures";
}

} // namespace
} // namespace nb
