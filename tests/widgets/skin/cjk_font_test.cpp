// Chinese in the desktop's font is drawn with the Simplified Chinese face,
// not with whichever CJK face the font system lists first.
#include "gui/skin/cjk_font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace nb::ui;

namespace {

// The font belongs to the whole application, so it is saved before the test body runs and put back
// afterwards; otherwise the fallback faces would leak into later tests.
class CjkFontTest : public ::testing::Test {
protected:
    void TearDown() override { QApplication::setFont(before_); }
    const QFont before_ = QApplication::font();
};

// Names the faces that really draw the text, not the ones asked for: the layout splits it into one
// glyph run or more, each with its own raw font. The line must be created between beginLayout and
// endLayout, or there are no runs.
QStringList FacesDrawing(const QString& text) {
    QTextLayout layout(text, QApplication::font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns()) faces << run.rawFont().familyName();
    return faces;
}

TEST_F(CjkFontTest, KeepsTheDesktopsFaceFirstAndAddsEachCjkFaceOnce) {
    const QString desktop = QApplication::font().families().value(0, QApplication::font().family());
    InstallCjkFallbackFont();
    // The second call must add nothing, which the count of 1 per face below confirms.
    InstallCjkFallbackFont();
    const QStringList families = QApplication::font().families();
    EXPECT_EQ(families.value(0), desktop);
    for (const QString& cjk : CjkFamilies()) EXPECT_EQ(families.count(cjk), 1) << cjk.toStdString();
    EXPECT_EQ(QApplication::font().pointSizeF(), before_.pointSizeF());
}

TEST_F(CjkFontTest, HanTextTakesTheSimplifiedChineseFace) {
    if (!QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK SC")))
        GTEST_SKIP() << "fonts-noto-cjk is not installed";
    InstallCjkFallbackFont();
    const QStringList faces = FacesDrawing(QStringLiteral("检查通信端口"));
    // An empty list would let the loop pass without checking a face.
    ASSERT_FALSE(faces.isEmpty());
    for (const QString& face : faces) EXPECT_EQ(face, QStringLiteral("Noto Sans CJK SC"));
}

} // namespace
