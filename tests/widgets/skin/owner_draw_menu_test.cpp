/*
 * Checks the owner-drawn menu from size rules to chosen command. Entries are appended with flags,
 * id, icon and text, and the tests then ask the menu for sizes, paint single items into small
 * images, or pop it up and choose from it. Measuring, drawing and tracking all go by the command
 * id, so entries that share an id share a result. The skin colours are shared state that a menu
 * takes when it is made, so a test that sets them has to put the classic ones back.
 */
#include "gui/skin/owner_draw_menu.h"

#include "gui/skin/menu_colours.h"

#include <QAction>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace nb::ui {
namespace {

// The second text case comes out as 10 + 0 + 13 + 12 = 35 wide and 13 x 1.7 = 22.1, cut to 22,
// high. The second argument therefore adds to the width but has no say in the height.
TEST(MenuMeasure, SeparatorsAndTextItems) {
    EXPECT_EQ(MeasureMenuItem(true, 15, QSize(30, 15), QSize(13, 13)), QSize(100, 2));
    // A text far larger than the separator changes nothing, as the flag is decided before any size
    // is looked at.
    EXPECT_EQ(MeasureMenuItem(true, 15, QSize(300, 40), QSize(13, 13)), QSize(100, 2));
    // 15 + 30 + 13 wide; 15 x 1.7 = 25.5, cut to 25.
    // 12 pixels of room after the text.
    EXPECT_EQ(MeasureMenuItem(false, 15, QSize(30, 15), QSize(13, 13)), QSize(70, 25));
    // The taller of text and check mark sets the height.
    EXPECT_EQ(MeasureMenuItem(false, 10, QSize(0, 10), QSize(13, 13)), QSize(35, 22));
}

TEST(MenuMeasure, AMenuOfOnlySeparatorsMeasuresEachAs100By2) {
    COwnerDrawMenu menu;
    menu.SetTextHeight(15);
    // All three entries carry the same id, so one MeasureItem call speaks for each of them.
    for (int i = 0; i < 3; ++i) menu.Append(MF_OWNERDRAW | MF_SEPARATOR, kSeparatorCommand, 0, {});
    EXPECT_EQ(menu.MeasureItem(kSeparatorCommand), QSize(100, 2));
    // Id 200 is a separator whatever its flags say.
    COwnerDrawMenu plain;
    // The separator flag is left out and a text is given on purpose, so only the id can make this
    // a separator.
    plain.Append(MF_OWNERDRAW, kSeparatorCommand, 0, QStringLiteral("文字"));
    EXPECT_EQ(plain.MeasureItem(kSeparatorCommand), QSize(100, 2));
    ASSERT_EQ(plain.actions().size(), 1);
    EXPECT_TRUE(plain.actions().at(0)->isSeparator());
    // The shown menu lays its items out at those sizes.
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    ASSERT_EQ(menu.actions().size(), 3);
    // Only the height is compared, because QMenu may stretch items to the width of their column.
    for (QAction* action : menu.actions()) EXPECT_EQ(menu.actionGeometry(action).height(), 2);
    menu.close();
}

TEST(MenuMeasure, TextItemsFollowTheRuleWithTheMenuFont) {
    COwnerDrawMenu menu;
    menu.SetTextHeight(15);
    menu.Append(MF_OWNERDRAW, 32771, 157, QStringLiteral("发送短信"));
    // The expected width is taken with the menu's own font, so the test holds whichever font the
    // machine picks.
    const int width = QFontMetrics(menu.MenuFont()).horizontalAdvance(QStringLiteral("发送短信"));
    EXPECT_EQ(menu.MeasureItem(32771), QSize(15 + width + 13 + 12, 25));
    // A default QSize is -1 x -1, which isValid() rejects, so an unknown id can be told from an
    // item of no size.
    EXPECT_EQ(menu.MeasureItem(999), QSize());  // no such entry
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    // With a single item nothing wider can stretch the column, so here the width can be compared
    // as well.
    EXPECT_EQ(menu.actionGeometry(menu.actions().at(0)).size(), menu.MeasureItem(32771));
    menu.close();
}

// At a large scale on a small screen: one column that scrolls, inside the
// screen, with an arrow where items are cut off.
TEST(MenuMeasure, AMenuTallerThanTheScreenScrollsInOneColumn) {
    COwnerDrawMenu menu;
    menu.SetTextHeight(15);
    // At 25 pixels an item, 60 items need 1500 pixels, so the screen must be shorter than that for
    // the menu to scroll. The ids stop well below 200, which would turn an entry into a separator.
    for (std::uint32_t id = 1; id <= 60; ++id) menu.Append(MF_OWNERDRAW, id, 0, QStringLiteral("第%1项").arg(id));
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    const QRect screen = menu.screen()->availableGeometry();
    EXPECT_LE(menu.height(), screen.height());
    const int left = menu.actionGeometry(menu.actions().first()).left();
    // A second column would give some items another left edge.
    for (QAction* action : menu.actions()) EXPECT_EQ(menu.actionGeometry(action).left(), left);
    EXPECT_GT(menu.actionGeometry(menu.actions().last()).bottom(), menu.height()) << "the rest is scrolled to";
    const QImage shot = menu.grab().toImage();
    const int scroller = menu.style()->pixelMetric(QStyle::PM_MenuScrollerHeight, nullptr, &menu);
    bool arrow = false;
    // Looks down the middle of the scroller strip, which ends 3 pixels above the bottom edge. With
    // a height of 700 and a scroller of 10 those are rows 687 to 696. Positions are multiplied by
    // the device pixel ratio because the grabbed image is in device pixels.
    for (int y = menu.height() - 3 - scroller; y < menu.height() - 3; ++y)
        arrow = arrow || shot.pixelColor(QPoint(menu.width() / 2, y) * shot.devicePixelRatio()) ==
                             CurrentMenuColours().text;
    EXPECT_TRUE(arrow) << "no arrow at the bottom";
    menu.close();
}

TEST(MenuEntries, IconIdBeatsTheCheckMark) {
    // The entry is checked and has an icon as well, and the icon id is returned.
    EXPECT_EQ(COwnerDrawMenu::IconFor(MenuEntry{MF_OWNERDRAW | MF_CHECKED, 1, {}, 160}), 160);
    EXPECT_EQ(COwnerDrawMenu::IconFor(MenuEntry{MF_OWNERDRAW | MF_CHECKED, 1, {}, 0}), kCheckMarkIcon);
    EXPECT_EQ(COwnerDrawMenu::IconFor(MenuEntry{MF_OWNERDRAW, 1, {}, 0}), 0);
}

// The item drawn alone, at 120 x 25, selected or not.
QImage DrawnItem(const COwnerDrawMenu& menu, std::uint32_t id, bool selected) {
    QImage image(120, 25, QImage::Format_RGB32);
    // Magenta is none of the colours looked for, so a pixel the menu leaves unpainted cannot pass
    // for a painted one.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    menu.DrawItem(painter, id, image.rect(), selected);
    return image;
}

// The match is exact, so smoothed edges do not count and at least one pixel must have the full
// colour. QRect's right() and bottom() are the last pixels inside, hence <= in both loops. The
// area must lie within the image.
bool HasPixel(const QImage& image, const QRect& area, QColor color) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == color) return true;
    return false;
}

TEST(MenuDrawing, ColoursIconMaskAndFrame) {
    COwnerDrawMenu menu;
    menu.SetTextHeight(15);
    menu.Append(MF_OWNERDRAW, 1, 160, QStringLiteral("拨打电话"));
    menu.Append(MF_OWNERDRAW | MF_CHECKED, 2, 0, QStringLiteral("网速监控窗口"));
    menu.Append(MF_OWNERDRAW | MF_GRAYED, 3, 0, QStringLiteral("断开网络"));
    menu.Append(MF_OWNERDRAW, 4, 0, QStringLiteral("关于"));

    const QImage normal = DrawnItem(menu, 1, false);
    EXPECT_EQ(normal.pixelColor(1, 1), COwnerDrawMenu::kBackground);
    EXPECT_TRUE(HasPixel(normal, QRect(2, 4, 16, 16), Qt::black));  // the icon, as a mask
    // This area stops at x = 115, short of the item's right edge at 119, where a selection frame
    // would be.
    EXPECT_TRUE(HasPixel(normal, QRect(26, 0, 90, 25), COwnerDrawMenu::kText));

    const QImage selected = DrawnItem(menu, 1, true);
    EXPECT_EQ(selected.pixelColor(0, 0), COwnerDrawMenu::kSelectionFrame);
    EXPECT_EQ(selected.pixelColor(119, 24), COwnerDrawMenu::kSelectionFrame);
    // x = 22 lies between the icon, which ends at 17, and the text area, which begins at 26, so
    // only the fill shows there.
    EXPECT_EQ(selected.pixelColor(22, 12), COwnerDrawMenu::kSelectionFill);
    EXPECT_TRUE(HasPixel(selected, QRect(2, 4, 16, 16), Qt::black));
    EXPECT_TRUE(HasPixel(selected, QRect(26, 0, 90, 25), COwnerDrawMenu::kSelectedText));

    EXPECT_TRUE(HasPixel(DrawnItem(menu, 2, false), QRect(2, 4, 16, 16), Qt::black));  // check mark
    EXPECT_FALSE(HasPixel(DrawnItem(menu, 4, false), QRect(0, 0, 24, 25), Qt::black));  // no icon
    // Drawn as selected although it is greyed: the disabled text colour has to win over the
    // selected one.
    const QImage disabled = DrawnItem(menu, 3, true);
    EXPECT_TRUE(HasPixel(disabled, QRect(26, 0, 90, 25), COwnerDrawMenu::kDisabledText));
    EXPECT_FALSE(HasPixel(disabled, QRect(26, 0, 90, 25), COwnerDrawMenu::kSelectedText));
}

TEST(MenuDrawing, SeparatorIsGreyOverWhite) {
    COwnerDrawMenu menu;
    menu.Append(MF_OWNERDRAW | MF_SEPARATOR, kSeparatorCommand, 0, {});
    QImage image(100, 2, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    menu.DrawItem(painter, kSeparatorCommand, image.rect(), false);
    // Ends painting before the pixels are read back.
    painter.end();
    EXPECT_EQ(image.pixelColor(0, 0), COwnerDrawMenu::kBackground);  // 2 pixels left free
    EXPECT_EQ(image.pixelColor(50, 0), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(50, 1), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(97, 0), COwnerDrawMenu::kBackground);  // 4 pixels right free
}

TEST(MenuEntries, ItemsSharingAnIdDrawWithTheFirstText) {
    COwnerDrawMenu menu;
    menu.Append(MF_OWNERDRAW, 7, 0, QStringLiteral("第一"));
    menu.Append(MF_OWNERDRAW, 7, 0, QStringLiteral("第二项很长的文字"));
    ASSERT_EQ(menu.Entries().size(), 2);
    EXPECT_EQ(menu.FindEntry(7)->text, QStringLiteral("第一"));
    for (QAction* action : menu.actions()) EXPECT_EQ(action->text(), QStringLiteral("第一"));
    COwnerDrawMenu only;
    only.Append(MF_OWNERDRAW, 7, 0, QStringLiteral("第一"));
    // Compared with a menu that holds only the first entry. The second text is much longer, so
    // using it anywhere would change the width or the picture.
    EXPECT_EQ(menu.MeasureItem(7), only.MeasureItem(7));
    EXPECT_EQ(DrawnItem(menu, 7, false), DrawnItem(only, 7, false));
}

// Chooses the item with `id` as soon as the menu is up.
void ChooseWhenShown(COwnerDrawMenu& menu, std::uint32_t id) {
    // Tracking blocks until the menu closes, so this has to be queued before the call and runs
    // inside the menu's own event loop. With the menu as context the timer is dropped if the menu
    // is destroyed first.
    QTimer::singleShot(0, &menu, [&menu, id] {
        QTest::qWaitForWindowExposed(&menu);
        for (QAction* action : menu.actions())
            if (action->data().toUInt() == id) {
                menu.setActiveAction(action);
                QTest::keyClick(&menu, Qt::Key_Return);
                break;
            }
        // Ends the blocking call when nothing was chosen, either because no item has the id or
        // because the item is disabled.
        if (menu.isVisible()) menu.close();
    });
}

TEST(MenuTracking, ReturnsTheChosenIdOrZero) {
    COwnerDrawMenu menu;
    menu.Append(MF_OWNERDRAW, 32804, 0, QStringLiteral("关于"));
    menu.Append(MF_OWNERDRAW, 32777, 155, QStringLiteral("退出"));
    ChooseWhenShown(menu, 32777);
    EXPECT_EQ(menu.TrackReturningCommand(QPoint(20, 20)), 32777u);
    // The same menu is tracked again, so the 32777 of the first run must not be returned a second
    // time.
    ChooseWhenShown(menu, 0);  // dismissed
    EXPECT_EQ(menu.TrackReturningCommand(QPoint(20, 20)), 0u);
}

TEST(MenuTracking, SendsTheChosenCommandToTheOwner) {
    COwnerDrawMenu menu;
    menu.Append(MF_OWNERDRAW, 32772, 0, QStringLiteral("读取短信"));
    menu.Append(MF_OWNERDRAW | MF_GRAYED, 32788, 0, QStringLiteral("断开网络"));
    std::vector<std::uint32_t> sent;
    ChooseWhenShown(menu, 32772);
    menu.TrackSendingCommand(QPoint(20, 20), [&](std::uint32_t id) { sent.push_back(id); });
    ChooseWhenShown(menu, 32788);  // disabled: cannot be chosen
    menu.TrackSendingCommand(QPoint(20, 20), [&](std::uint32_t id) { sent.push_back(id); });
    // One list collects both runs, so this also shows that the disabled item never reached the
    // callback.
    EXPECT_EQ(sent, std::vector<std::uint32_t>{32772});
}

TEST(MenuSkin, TheDarkSkinsMenusAreDarkAndTheClassicOnesStayAsTheyWere) {
    const QString dark = QStringLiteral(
        "QWidget { background: #171b22; color: #e6edf3; }\n"
        "QGroupBox { background: #1b2029; border: 1px solid #2c3543; }\n"
        "QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus { border-color: #2ed3c6; }\n"
        "QAbstractItemView { background: #12161c; selection-background-color: #1f4f4b; selection-color: #e6fffb; }");
    // Each colour comes from a different rule: background and text from QWidget, selection from
    // QAbstractItemView, its frame from the focus border, the outer frame from QGroupBox. The item
    // view's own background, #12161c, is not the one taken.
    const MenuColours c = MenuColoursFromStyleSheet(dark);
    EXPECT_EQ(c.background, QColor(0x17, 0x1b, 0x22));
    EXPECT_EQ(c.text, QColor(0xe6, 0xed, 0xf3));
    EXPECT_EQ(c.selectionFill, QColor(0x1f, 0x4f, 0x4b));
    EXPECT_EQ(c.selectedText, QColor(0xe6, 0xff, 0xfb));
    EXPECT_EQ(c.selectionFrame, QColor(0x2e, 0xd3, 0xc6));
    EXPECT_EQ(c.frame, QColor(0x2c, 0x35, 0x43));
    EXPECT_LT(c.separatorLight.lightness(), 128) << "no white line on a dark menu";
    // A sheet that says nothing of colours, or cannot be read, keeps the classic ones.
    EXPECT_EQ(MenuColoursFromStyleSheet(QStringLiteral("QLabel { font-size: 12px; }")), MenuColours{});
    EXPECT_EQ(MenuColoursFromStyleSheet(QString()), MenuColours{});
    EXPECT_EQ(MenuColours{}.background, COwnerDrawMenu::kBackground);

    // A menu made under the dark skin draws in its colours, icons in its text colour.
    SetMenuColours(c);
    COwnerDrawMenu menu;
    menu.SetTextHeight(15);
    menu.Append(MF_OWNERDRAW, 1, 160, QStringLiteral("拨打电话"));
    // Reset before drawing, which proves the menu kept the colours it was made with, and leaves
    // the classic ones for the tests that follow.
    SetMenuColours({});
    const QImage item = DrawnItem(menu, 1, false);
    EXPECT_EQ(item.pixelColor(1, 1), c.background);
    EXPECT_TRUE(HasPixel(item, QRect(2, 4, 16, 16), c.text));
    EXPECT_FALSE(HasPixel(item, QRect(2, 4, 16, 16), Qt::black));
}

TEST(MenuSkin, ASansFaceAndSharpIconsAtTwiceThePixels) {
    COwnerDrawMenu menu;
    EXPECT_EQ(menu.MenuFont().styleHint(), QFont::SansSerif);
    EXPECT_FALSE(menu.MenuFont().families().contains(QStringLiteral("宋体")));
    menu.Append(MF_OWNERDRAW, 1, 160, QStringLiteral("拨打电话"));
    // 240 x 50 device pixels at a ratio of 2 make the same 120 x 25 item as in the other drawing
    // tests.
    QImage image(240, 50, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    menu.DrawItem(painter, 1, QRect(0, 0, 120, 25), false);
    painter.end();
    // The icon's 32 x 32 pixels hold detail a 16 x 16 one blown up would not:
    // some pixel differs from its right neighbour inside a 2 x 2 block.
    bool finer = false;
    // The icon area at (2, 4), 16 x 16, becomes x 4 to 35 and y 8 to 39 in device pixels. x moves
    // in steps of 2 to stay on the edges of the doubled blocks, where an enlarged icon would have
    // two equal neighbours.
    for (int y = 8; y < 40 && !finer; ++y)
        for (int x = 4; x < 36 && !finer; x += 2)
            finer = image.pixelColor(x, y) != image.pixelColor(x + 1, y);
    EXPECT_TRUE(finer);
}

} // namespace
} // namespace nb::ui
