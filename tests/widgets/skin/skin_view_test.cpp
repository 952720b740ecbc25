/*
 * Checks SkinView with the real shipped skins, along with the signal meter and the preview picture
 * built on it. The ShippedSkin tests run once for each skin folder, each on a fresh view that
 * SetUp has loaded, given the form "CDMA_MAIN" and shown, in that order. They then act through
 * object names (visibility, label text, clicks, keys) and look at the signals, paint events and
 * child widgets that result. The plain tests at the end cover the skin folders' files and the
 * preview.
 */
#include "skin_fixture.h"

#include "gui/skin/signal_meter.h"
#include "gui/skin/skin_preview.h"
#include "gui/skin/skin_view.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace nb::ui::test {
namespace {

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
    int paints = 0;
    // Returning false passes the event on, so the widget still paints while it is counted.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

class ShippedSkin : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests may use view_
        // without a null check. The wait for exposure matters to the tests that count paints and
        // click.
        view_ = std::make_unique<SkinView>();
        ASSERT_TRUE(view_->LoadSkinFile(SkinFile(GetParam())));
        ASSERT_TRUE(view_->ApplyForm(QStringLiteral("CDMA_MAIN")));
        view_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
    }
    std::unique_ptr<SkinView> view_;
};

TEST_P(ShippedSkin, LoadsCleanlyAndHoldsEveryObjectTheProgramNames) {
    // Made before the view, so that complaints from loading and from applying the form are both
    // caught.
    DebugRecorder debug;
    SkinView fresh;
    EXPECT_TRUE(fresh.LoadSkinFile(SkinFile(GetParam())));
    EXPECT_TRUE(fresh.ApplyForm(QStringLiteral("CDMA_MAIN")));
    for (const QString& name : ProgramObjectNames()) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_NE(fresh.FindObject(name), nullptr);
        EXPECT_FALSE(fresh.ObjectRect(name).isEmpty());
    }
    EXPECT_TRUE(debug.lines().isEmpty()) << debug.lines().join('\n').toStdString();
}

TEST_P(ShippedSkin, PageAreaHoldsThePagesAndSitsInsideTheWindow) {
    const QRect page = view_->ObjectRect(QStringLiteral("back3_s"));
    EXPECT_GE(page.width(), 300);
    EXPECT_GE(page.height(), 260);
    EXPECT_TRUE(view_->rect().contains(page));
    // A page added by the window is drawn over the form, not under it.
    QWidget pageWidget(view_.get());
    // The page is a child of the view on the stack; it ends before view_ does and takes itself out
    // of the parent. childAt returns the topmost visible child, so getting the page back shows it
    // lies above the form's objects.
    pageWidget.setGeometry(page);
    pageWidget.show();
    EXPECT_EQ(view_->childAt(page.center()), &pageWidget);
    // Applying the form again keeps it so.
    ASSERT_TRUE(view_->ApplyForm(QStringLiteral("CDMA_MAIN")));
    EXPECT_EQ(view_->childAt(page.center()), &pageWidget);
    EXPECT_NE(view_->FindObject(QStringLiteral("back3_s")), nullptr);
}

TEST_P(ShippedSkin, HidingTheHomeScreenHidesWhatItHolds) {
    // PHONE is switched on first because NUM is checked as shown here, and again once the group
    // returns.
    view_->SetVisible(QStringLiteral("PHONE"), true);
    ASSERT_TRUE(view_->IsShown(QStringLiteral("SMS_SEND")));
    ASSERT_TRUE(view_->IsShown(QStringLiteral("NUM")));
    view_->SetVisible(QStringLiteral("MENU_MAIN"), false);
    for (const QString& name : {"SMS_SEND", "PHONE_CALL", "NET", "BOOK", "SETUP", "PHONE", "NUM", "NAME"}) {
        // Two questions are kept apart here: IsShown also takes the holding group into account,
        // while IsVisible gives the object's own flag. With MENU_MAIN off, PHONE answers false to
        // the first and true to the second.
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(view_->IsShown(name));
        EXPECT_FALSE(view_->FindObject(name)->isVisible());
    }
    // Their own flags are kept: showing the group brings back exactly what was shown.
    EXPECT_TRUE(view_->IsVisible(QStringLiteral("PHONE")));
    EXPECT_FALSE(view_->IsShown(QStringLiteral("MENU_MAIN")));
    view_->SetVisible(QStringLiteral("MENU_MAIN"), true);
    EXPECT_TRUE(view_->IsShown(QStringLiteral("NUM")));
    // RUIM was not switched on in this test, so showing the group must not bring it up with the
    // rest.
    EXPECT_FALSE(view_->IsShown(QStringLiteral("RUIM")));
}

TEST_P(ShippedSkin, ClicksAndAccessiblePressesDeliverTheObjectName) {
    QSignalSpy clicks(view_.get(), &SkinView::ObjectClicked);
    for (const QString& name : {"SMS_SEND", "PHONE_HANGUP", "v_up", "option"}) {
        // Takes the centre of the object's rectangle, in view coordinates, as ClickAt expects.
        // takeLast removes one signal for each click, so the later check for exactly one entry
        // also proves that none of these clicks was reported twice.
        ClickAt(view_.get(), view_->ObjectRect(name).center());
        ASSERT_FALSE(clicks.isEmpty());
        EXPECT_EQ(clicks.takeLast().at(0).toString(), name);
    }
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view_->FindObject(QStringLiteral("BOOK")));
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("BOOK"));
    EXPECT_EQ(iface->role(), QAccessible::Button);
    ASSERT_NE(iface->actionInterface(), nullptr);
    // The press goes through the accessibility interface as a screen reader would send it, with no
    // mouse event, and must end in the same ObjectClicked signal.
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.takeFirst().at(0).toString(), QStringLiteral("BOOK"));
}

TEST_P(ShippedSkin, ButtonsTakeTheKeyboardFocusAndSpaceOrEnterPressesThem) {
    QSignalSpy clicks(view_.get(), &SkinView::ObjectClicked);
    SkinObject* call = view_->FindObject(QStringLiteral("PHONE_CALL"));
    EXPECT_EQ(call->focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(view_->FindObject(QStringLiteral("NUM"))->focusPolicy(), Qt::NoFocus);
    // Three keys but two signals: Space and Return press the button, A does nothing.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_A}) QTest::keyClick(call, key);
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks.at(1).at(0).toString(), QStringLiteral("PHONE_CALL"));
}

TEST_P(ShippedSkin, HiddenObjectsTakeNoClicks) {
    QSignalSpy clicks(view_.get(), &SkinView::ObjectClicked);
    // The place is worked out while the tile is still shown, then clicked after its group is
    // hidden.
    const QPoint tile = view_->ObjectRect(QStringLiteral("SMS_SEND")).center();
    view_->SetVisible(QStringLiteral("MENU_MAIN"), false);
    ClickAt(view_.get(), tile);
    // Something else may lie at that point and report the click rightly, so only the hidden tile's
    // name is ruled out, not every signal.
    for (const QList<QVariant>& click : clicks) EXPECT_NE(click.at(0).toString(), QStringLiteral("SMS_SEND"));
}

TEST_P(ShippedSkin, ALabelTextChangeRepaintsIt) {
    view_->SetVisible(QStringLiteral("PHONE"), true);
    SkinObject* num = view_->FindObject(QStringLiteral("NUM"));
    // Paints still waiting from the change of visibility are handled first. The counter goes on
    // after the grab, because grabbing renders the widget too and would count as a paint.
    QCoreApplication::processEvents();
    const QImage before = num->grab().toImage();

    PaintCounter counter;
    num->installEventFilter(&counter);
    view_->SetLabelText(QStringLiteral("NUM"), QStringLiteral("13912345678"));
    // The repaint may come on a later turn of the event loop, so the test waits up to five seconds
    // for it and does not look at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 5000));
    EXPECT_EQ(view_->LabelText(QStringLiteral("NUM")), QStringLiteral("13912345678"));
    EXPECT_NE(num->grab().toImage(), before);

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(num);
    EXPECT_EQ(iface->role(), QAccessible::StaticText);
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("13912345678"));
}

TEST_P(ShippedSkin, SignalMeterShowsTheBarCount) {
    struct Case {
        int bars;
        int lit;
    };
    // Counts outside 0 to 8 are clamped: 9 lights all eight bars and -1 none. For 4, s1 to s4 must
    // be shown and s5 to s8 hidden, which is what k <= lit says.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{4, 4}, Case{7, 7}, Case{8, 8}, Case{9, 8}, Case{-1, 0}}) {
        SCOPED_TRACE(c.bars);
        ShowSignalMeter(*view_, c.bars, true);
        EXPECT_TRUE(view_->IsShown(QStringLiteral("signal")));
        for (int k = 1; k <= kSignalBarCount; ++k)
            EXPECT_EQ(view_->IsShown(QStringLiteral("s%1").arg(k)), k <= c.lit) << "bar " << k;
    }
    // With false the meter goes away whole: s1 is hidden too, although five bars were asked for.
    ShowSignalMeter(*view_, 5, false);
    EXPECT_FALSE(view_->IsShown(QStringLiteral("signal")));
    EXPECT_FALSE(view_->IsShown(QStringLiteral("s1")));
}

TEST_P(ShippedSkin, RefreshRedrawsAtOnce) {
    view_->SetVisible(QStringLiteral("PHONE"), true);
    view_->SetLabelText(QStringLiteral("NAME"), QStringLiteral("呼叫无应答！"));
    PaintCounter counter;
    // The counter goes on after the label and visibility changes, and no events are processed
    // before the check, so a paint counted here was made inside Refresh.
    view_->FindObject(QStringLiteral("PHONE"))->installEventFilter(&counter);
    view_->Refresh(QStringLiteral("PHONE"));
    EXPECT_GT(counter.paints, 0);  // no event loop turn needed
}

// Test names may hold only ASCII letters, digits and underscores, and skin folders have Chinese
// names. The index is used in their place, giving skin0, skin1 and so on in the order of
// ShippedSkins.
INSTANTIATE_TEST_SUITE_P(Skins, ShippedSkin, ::testing::ValuesIn(ShippedSkins()),
                         [](const auto& info) { return "skin" + std::to_string(info.index); });

TEST(Skins, AtLeastTwoShipWithEveryFile) {
    const QStringList skins = ShippedSkins();
    EXPECT_GE(skins.size(), 2);
    EXPECT_TRUE(skins.contains(QStringLiteral("经典")));
    for (const QString& skin : skins)
        for (const QString& file : {"main.000", "sub.000", "OutLine.bmp", "tip.txt"})
            EXPECT_TRUE(QFileInfo::exists(SkinFile(skin, file))) << (skin + "/" + file).toStdString();
}

TEST(SkinPreview, DrawnFromTheSkinAndSizedLikeTheShippedOne) {
    for (const QString& skin : ShippedSkins()) {
        SCOPED_TRACE(skin.toStdString());
        const QImage preview = RenderSkinPreview(SkinFile(skin));
        ASSERT_FALSE(preview.isNull());
        EXPECT_TRUE(QRect(QPoint(), kSkinPreviewBox).contains(QRect(QPoint(), preview.size())));
        // Together with the line above: the picture fits in the box and touches it on at least one
        // side, as scaling with a kept aspect ratio leaves it.
        EXPECT_TRUE(preview.width() == kSkinPreviewBox.width() || preview.height() == kSkinPreviewBox.height());
        const QImage shipped(SkinFile(skin, QStringLiteral("OutLine.bmp")));
        EXPECT_EQ(shipped.size(), preview.size());
    }
    // Takes what is said on the debug channel about the missing file; only the null image is
    // checked.
    DebugRecorder quiet;
    EXPECT_TRUE(RenderSkinPreview(QStringLiteral("/nonexistent/main.000")).isNull());
}

} // namespace
} // namespace nb::ui::test
