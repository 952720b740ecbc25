// The skins' number fields show their step arrows: on the dark skin the
// style's own arrows were drawn dark on dark. The arrows are the skin's own
// images, so the sheet goes on through the skin's own reading of it.
#include "gui/skin/window_skin.h"

#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace nb::ui {
namespace {

TEST(SpinBoxStyle, EachSkinDrawsTheStepArrows) {
    const struct {
        const char* skin;
        QColor arrow;  // the skin's heading colour
    } skins[] = {{"经典", QColor(0x30, 0x43, 0x5e)}, {"夜色", QColor(0x9f, 0xb0, 0xc3)}};
    for (const auto& [skin, colour] : skins) {
        // As the settings hold them: the sheet on the window, the box at its lowest value.
        QWidget window;
        ASSERT_TRUE(ApplyWindowSkin(&window, QStringLiteral(NB_SKIN_DIR "/%1/sub.000").arg(QString::fromUtf8(skin))));
        QSpinBox box(&window);
        box.setRange(1, 31);
        box.resize(120, 30);
        window.resize(140, 40);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QImage shot = box.grab().toImage();
        int arrow = 0;  // pixels of the arrows' colour in the buttons' strip
        for (int y = 0; y < shot.height(); ++y)
            for (int x = shot.width() - 18; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                arrow += std::abs(c.red() - colour.red()) < 20 && std::abs(c.green() - colour.green()) < 20 &&
                         std::abs(c.blue() - colour.blue()) < 20;
            }
        EXPECT_GT(arrow, 6) << skin;
    }
}

} // namespace
} // namespace nb::ui
