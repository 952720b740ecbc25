// The program's icon is drawn at each size it is shown at, from the drawing
// meant for that size, and the same icon serves every window.
#include "gui/skin/art.h"

#include <QIcon>
#include <QImage>
#include <gtest/gtest.h>

using namespace nb::ui;

namespace {

QImage Shown(const QIcon& icon, int side, QIcon::Mode mode = QIcon::Normal) {
    return icon.pixmap(QSize(side, side), mode).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(ArtIcon, EachSizeIsDrawnFromItsOwnDrawing) {
    const struct {
        int side;
        const char* drawing;
    } cases[] = {{16, "nb3150_small.svg"}, {20, "nb3150_small.svg"}, {32, "nb3150_small.svg"},
                 {33, "nb3150.svg"},       {48, "nb3150.svg"},       {256, "nb3150.svg"}};
    for (const auto& c : cases) {
        const QImage drawn = ArtImage(QString::fromLatin1(c.drawing), QSize(c.side, c.side));
        ASSERT_FALSE(drawn.isNull()) << c.drawing;
        EXPECT_EQ(Shown(AppIcon(), c.side), drawn) << c.side;
        EXPECT_EQ(Shown(AppIcon(), c.side), drawn) << c.side << ", asked again";
    }
}

TEST(ArtIcon, OffersTheDesktopsSizesAndAGreyedLook) {
    const QIcon icon = AppIcon();
    EXPECT_EQ(icon.availableSizes().size(), 8);
    EXPECT_TRUE(icon.availableSizes().contains(QSize(22, 22)));
    EXPECT_EQ(icon.actualSize(QSize(24, 24)), QSize(24, 24));
    const QImage disabled = Shown(icon, 24, QIcon::Disabled);
    EXPECT_EQ(disabled.size(), QSize(24, 24));
    EXPECT_NE(disabled, Shown(icon, 24));
    EXPECT_EQ(AppIcon().cacheKey(), icon.cacheKey());  // one icon for every window
}

} // namespace
