// Pictures of each skin in the states the program shows, the tray menu and
// the program's art, plus a listing of what accessibility tools see. They
// are written to the build folder for people to look at.
#include "skin_fixture.h"

#include "gui/skin/art.h"
#include "gui/skin/owner_draw_menu.h"
#include "gui/skin/signal_meter.h"
#include "gui/skin/skin_accessible.h"
#include "gui/skin/skin_view.h"

#include <QAccessible>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTest>
#include <QTextStream>
#include <gtest/gtest.h>

namespace nb::ui::test {
namespace {

// Creates the folder on each call, so any test can run alone or first. mkpath also succeeds when
// the folder is already there.
QString ShotPath(const QString& name) {
    QDir().mkpath(QStringLiteral(NB_SCREENSHOT_DIR));
    return QStringLiteral(NB_SCREENSHOT_DIR "/%1.png").arg(name);
}

// The assertion leaves only this function, so a test goes on to its next picture after a failed
// one.
void Save(QWidget& widget, const QString& name) {
    const QImage image = widget.grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(ShotPath(name)));
}

// The parameter is an index into ShippedSkins(). File names use that number, so they do not depend
// on how a skin is called.
class SkinShots : public ::testing::TestWithParam<int> {
protected:
    QString skin() const { return ShippedSkins().at(GetParam()); }
    QString prefix() const { return QStringLiteral("skin%1").arg(GetParam()); }
};

// One view is taken through all the states in turn. Each block hides what the one before it
// showed, so their order matters: a step left out would show up in the later pictures.
TEST_P(SkinShots, HomeCallerNoCardAndPage) {
    auto view = LoadedView(SkinFile(skin()));
    view->setWindowFlag(Qt::FramelessWindowHint);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));

    ShowSignalMeter(*view, 4, true);
    Save(*view, prefix() + "_home_signal4");

    // A tile under the pointer and a button held down.
    SkinObject* tile = view->FindObject(QStringLiteral("PHONE_CALL"));
    QTest::mouseMove(tile, tile->rect().center());
    // Gives the event loop time to deliver the move and repaint the tile before the picture is
    // taken.
    QTest::qWait(20);
    SkinObject* volume = view->FindObject(QStringLiteral("v_up"));
    // The button stays down while the picture is saved and is released only afterwards.
    QTest::mousePress(volume, Qt::LeftButton, {}, volume->rect().center());
    Save(*view, prefix() + "_hover_pressed");
    QTest::mouseRelease(volume, Qt::LeftButton, {}, volume->rect().center());
    // Nothing moves the pointer off these two, so Leave events are sent by hand to clear their
    // highlight. The casts give the list a single element type.
    for (QWidget* left : {static_cast<QWidget*>(tile), static_cast<QWidget*>(volume)}) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(left, &leave);
    }

    view->SetVisible(QStringLiteral("SMS_GET"), true);
    view->SetVisible(QStringLiteral("CONNECT"), true);
    view->SetLabelText(QStringLiteral("NUM"), QStringLiteral("13912345678"));
    view->SetLabelText(QStringLiteral("NAME"), QStringLiteral("张伟"));
    view->SetVisible(QStringLiteral("PHONE"), true);
    view->Refresh(QStringLiteral("PHONE"));
    ShowSignalMeter(*view, 8, true);
    Save(*view, prefix() + "_caller");

    // Only the name changes. The PHONE panel and the number stay as the caller picture left them.
    view->SetLabelText(QStringLiteral("NAME"), QStringLiteral("呼叫无应答！"));
    Save(*view, prefix() + "_missed");

    view->SetVisible(QStringLiteral("PHONE"), false);
    view->SetVisible(QStringLiteral("SMS_GET"), false);
    view->SetVisible(QStringLiteral("CONNECT"), false);
    view->SetLabelText(QStringLiteral("INFOR"), QStringLiteral("没有检测到RUIM卡，请插入RUIM卡后重新启动程序"));
    // Shown after its text is set, so the message is in place when the object appears.
    view->SetVisible(QStringLiteral("RUIM"), true);
    ShowSignalMeter(*view, 0, true);
    Save(*view, prefix() + "_no_card");

    // A page in the page frame instead of the home screen.
    view->SetVisible(QStringLiteral("RUIM"), false);
    view->SetVisible(QStringLiteral("MENU_MAIN"), false);
    view->SetVisible(QStringLiteral("back3_s"), true);
    ShowSignalMeter(*view, 6, true);
    // Lives on the stack as a child of the view. It is declared after the view and so destroyed
    // before it, which takes it off the view's child list; in the other order the view would try
    // to delete it.
    QWidget page(view.get());
    page.setGeometry(QRect(view->ObjectRect(QStringLiteral("back3_s")).topLeft(), QSize(300, 260)));
    QFile style(SkinFile(skin()));
    ASSERT_TRUE(style.open(QIODevice::ReadOnly));
    // A missing pageStyle gives an empty string, so the page would be drawn unstyled without
    // failing here.
    page.setStyleSheet(QJsonDocument::fromJson(style.readAll()).object().value("pageStyle").toString());
    // Asks Qt to paint the style sheet's background on this bare widget.
    page.setAttribute(Qt::WA_StyledBackground);
    // The label, the edit and the button are children of the page, which deletes them.
    auto* label = new QLabel(QStringLiteral("短消息内容："), &page);
    label->move(12, 12);
    auto* edit = new QTextEdit(&page);
    edit->setGeometry(12, 40, 276, 150);
    edit->setPlainText(QStringLiteral("今晚七点在公司楼下见，别忘了带资料。"));
    auto* send = new QPushButton(QStringLiteral("发送"), &page);
    // As the default button it is drawn in whatever look the page style gives that state.
    send->setDefault(true);
    send->setGeometry(196, 210, 92, 30);
    page.show();
    Save(*view, prefix() + "_page");
}

TEST_P(SkinShots, AccessibilityListsEveryObjectWithNameAndRole) {
    auto view = LoadedView(SkinFile(skin()));
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QFile dump(QStringLiteral(NB_SCREENSHOT_DIR "/%1_accessibility.txt").arg(prefix()));
    // Must come before open(), which does not create missing folders. Constructing the QFile above
    // does not touch the disk.
    QDir().mkpath(QStringLiteral(NB_SCREENSHOT_DIR));
    ASSERT_TRUE(dump.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    QTextStream out(&dump);
    out << "skin " << skin() << "\n";
    QStringList seen;
    // A std::function rather than auto, because the lambda calls itself through the captured
    // variable.
    std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* node, int depth) {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            // An interface may return null for a child, and such a child is skipped along with
            // whatever is under it.
            if (!child) continue;
            const QRect r = child->rect();
            // One line for each node, indented by two spaces a level, with the role in
            // hexadecimal. A node at depth 2 starts after four spaces.
            out << QString(depth * 2, QLatin1Char(' ')) << child->text(QAccessible::Name) << "  role="
                << QString::number(child->role(), 16) << "  rect=" << r.x() << "," << r.y() << "," << r.width()
                << "x" << r.height() << (child->state().invisible ? "  hidden" : "")
                << (child->actionInterface() ? "  actions=" + child->actionInterface()->actionNames().join(',') : QString())
                << "  description=" << child->text(QAccessible::Description) << "\n";
            seen << child->text(QAccessible::Name);
            walk(child, depth + 1);
        }
    };
    // Begins with the view's children at depth 0, so the view itself is not in the list.
    walk(QAccessible::queryAccessibleInterface(view.get()), 0);
    // Names are collected from every level, so an object held by another one counts too.
    for (const QString& name : ProgramObjectNames()) EXPECT_TRUE(seen.contains(name)) << name.toStdString();
}

// The end of Range is left out, so the indices run from 0 to size - 1. Each matches the number in
// the test's name and in its files: test 1 writes skin1_home_signal4.png.
INSTANTIATE_TEST_SUITE_P(Skins, SkinShots, ::testing::Range(0, int(ShippedSkins().size())));

TEST(Shots, PlainForm) {
    // Takes the report that the missing skin file causes. It has to exist before the view is
    // loaded.
    DebugRecorder quiet;
    auto view = LoadedView(QStringLiteral("/nonexistent/main.000"));
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    ShowSignalMeter(*view, 5, true);
    Save(*view, QStringLiteral("plain_home"));
}

TEST(Shots, TrayMenu) {
    COwnerDrawMenu menu;
    menu.SetTextHeight(15);
    // The separators all use id 200, and their empty text is not needed.
    struct Item {
        std::uint32_t id;
        const char* text;
        int icon;
        std::uint32_t flags;
    };
    for (const Item& item : {Item{32771, "发送短信", 157, 0}, Item{32772, "读取短信", 0, 0},
                             Item{200, "", 0, MF_SEPARATOR}, Item{32773, "拨打电话", 160, 0},
                             Item{32787, "挂断电话", 0, 0}, Item{200, "", 0, MF_SEPARATOR},
                             Item{32786, "拨号上网", 158, 0}, Item{32788, "断开网络", 0, 0},
                             Item{200, "", 0, MF_SEPARATOR}, Item{32776, "通信地址簿", 162, 0},
                             Item{32801, "历史记录", 161, 0}, Item{32804, "关于", 0, 0},
                             Item{32803, "网速监控窗口", 0, MF_CHECKED}, Item{200, "", 0, MF_SEPARATOR},
                             Item{32777, "退出", 155, 0}})
        menu.Append(MF_OWNERDRAW | item.flags, item.id, item.icon, QString::fromUtf8(item.text));
    menu.popup(QPoint(40, 40));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    // Counting from 0 with the separator included, action 3 is the call item with icon 160, so the
    // picture shows a selected row that has an icon.
    menu.setActiveAction(menu.actions().at(3));
    Save(menu, QStringLiteral("tray_menu"));
    menu.close();
}

TEST(Shots, ShippedPreviews) {
    // A step of 200 pixels for each skin plus 10 at either side: two skins give a sheet 420 wide,
    // with previews at x = 10 and 210.
    QImage sheet(20 + 200 * int(ShippedSkins().size()), 260, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    int x = 10;
    for (const QString& skin : ShippedSkins()) {
        const QImage preview(SkinFile(skin, QStringLiteral("OutLine.bmp")));
        ASSERT_FALSE(preview.isNull()) << skin.toStdString();
        p.drawImage(x, 10, preview);
        x += 200;
    }
    // Painting has to be finished before the sheet is saved.
    p.end();
    EXPECT_TRUE(sheet.save(ShotPath(QStringLiteral("skin_previews"))));
}

TEST(Shots, ProgramArt) {
    QImage sheet(660, 480, QImage::Format_ARGB32);
    sheet.fill(QColor(0xdd, 0xdd, 0xdd));
    QPainter p(&sheet);
    p.drawImage(10, 10, ResourceBitmap(182));
    p.drawImage(530, 10, ResourceBitmap(164));
    // Only 2 pixels wide by nature, so it is widened to 8 to be visible on the sheet. The size
    // check below uses the bitmap as it is.
    p.drawImage(530, 130, ResourceBitmap(165).scaled(8, 36));
    p.drawImage(550, 130, ResourceBitmap(166).scaled(8, 36));
    const QString clock = QStringLiteral("12:34:56");
    // The step of 10 equals a glyph's width, so the eight characters stand edge to edge from x =
    // 530 to 609.
    for (int k = 0; k < clock.size(); ++k) p.drawImage(530 + 10 * k, 180, LcdGlyph(clock[k]));
    int x = 10;
    for (int size : {16, 24, 32, 48, 64, 128}) {
        p.drawPixmap(x, 330, AppIcon().pixmap(size, size));
        x += size + 12;
    }
    x = 10;
    // The eight small icons end at x = 221, and the large ones start at 310 on the same band.
    for (int id : {155, 157, 158, 160, 161, 162, 167, 232}) {
        ASSERT_FALSE(ResourceIcon(id).isNull()) << id;
        p.drawPixmap(x, 470 - 16 - 8, ResourceIcon(id).pixmap(16, 16));
        p.drawPixmap(x + 300, 440, ResourceIcon(id).pixmap(32, 32));
        x += 28;
    }
    p.end();
    EXPECT_TRUE(sheet.save(ShotPath(QStringLiteral("program_art"))));
    EXPECT_EQ(ResourceBitmap(182).size(), QSize(500, 300));
    EXPECT_EQ(ResourceBitmap(164).size(), QSize(110, 110));
    EXPECT_EQ(ResourceBitmap(165).size(), QSize(2, 36));
    EXPECT_EQ(LcdGlyph(QLatin1Char('7')).size(), QSize(10, 21));
    // Small sizes of the program's icon have a drawing of their own.
    EXPECT_EQ(AppIcon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              ArtImage(QStringLiteral("nb3150_small.svg"), QSize(16, 16)));
    // Unknown ids and characters without a glyph give null objects, which callers can test for.
    EXPECT_TRUE(ResourceIcon(999).isNull());
    EXPECT_TRUE(ResourceBitmap(999).isNull());
    EXPECT_TRUE(LcdGlyph(QLatin1Char('x')).isNull());
}

} // namespace
} // namespace nb::ui::test
