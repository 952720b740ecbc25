// A skin's pictures drawn on a worker during the start, taken by the window.
#include "skin_fixture.h"

#include "gui/skin/skin_look.h"
#include "gui/skin/skin_view.h"

#include <QPainter>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace nb::ui::test {
namespace {

QImage Drawn(const SkinAssets& assets, const QString& image, QSize size, qreal dpr, bool* drawn = nullptr) {
    // The canvas is sized in device pixels while the painter goes on in logical ones: 48x40 at a
    // ratio of 2.0 makes 96x80 pixels, still drawn into a 48x40 rectangle.
    QImage canvas((QSizeF(size) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(dpr);
    // A new QImage holds undefined pixels. Without the fill, two equal drawings could differ
    // wherever the picture leaves the canvas bare.
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    const bool ok = assets.draw(painter, image, QRect(QPoint(0, 0), size));
    if (drawn) *drawn = ok;
    return canvas;
}

TEST(SkinPrerender, TheWorkersPicturesAreThePixelsTheWindowDrawsAndNeedNoFileLater) {
    const QString tile = QStringLiteral("img/tile_sms_read.svg");
    const QSize size(48, 40);
    for (qreal dpr : {1.0, 2.0}) {
        SCOPED_TRACE(dpr);
        const SkinCopy skin(QStringLiteral("经典"));
        SkinAssets own;
        own.setFolder(skin.folder());
        // The reference comes from assets that never prerender, and is drawn while the file still
        // exists.
        const QImage expected = Drawn(own, tile, size, dpr);

        SkinAssets early;
        early.setFolder(skin.folder());
        early.prerender({{tile, size}}, dpr);
        // The worker must be done before the file is removed below, or it might find nothing to
        // read.
        ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
        // Taken from the worker: the window reads nothing more.
        skin.remove(tile);
        bool drawn = false;
        EXPECT_EQ(Drawn(early, tile, size, dpr, &drawn), expected);
        EXPECT_TRUE(drawn);
    }
}

TEST(SkinPrerender, WhatTheWorkerCannotDrawIsDrawnOrRefusedAsBefore) {
    const SkinCopy skin(QStringLiteral("经典"));
    // The copy has its own folder, so a broken file can be added without touching the shipped
    // skin.
    skin.write(QStringLiteral("img/broken.svg"), "<svg not closed");
    const QString tile = QStringLiteral("img/tile_call.svg");
    SkinAssets assets;
    assets.setFolder(skin.folder());
    // A size the worker was not asked for, a broken drawing, a path outside the skin.
    assets.prerender({{tile, QSize(10, 10)}, {QStringLiteral("img/broken.svg"), QSize(10, 10)},
                      {QStringLiteral("../x.svg"), QSize(10, 10)}},
                     1.0);
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
    SkinAssets own;
    own.setFolder(skin.folder());
    // The worker was given 10x10 for this tile. Asking for 30x20 must match a fresh drawing pixel
    // for pixel, so a scaled-up 10x10 picture would fail here.
    EXPECT_EQ(Drawn(assets, tile, QSize(30, 20), 1.0), Drawn(own, tile, QSize(30, 20), 1.0));
    // Starts as true, so the false expected below can only come from draw() itself.
    bool drawn = true;
    Drawn(assets, QStringLiteral("img/broken.svg"), QSize(10, 10), 1.0, &drawn);
    EXPECT_FALSE(drawn);
    EXPECT_FALSE(assets.check(QStringLiteral("img/broken.svg")).isEmpty());
    EXPECT_FALSE(assets.check(QStringLiteral("../x.svg")).isEmpty());
}

// The window as the start-up leaves it for its first frame.
QImage FirstFrame(const QString& skin, bool early) {
    auto view = LoadedView(SkinFile(skin));
    view->setWindowFlag(Qt::FramelessWindowHint);
    if (early) {
        view->PrerenderImages();
        EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
    }
    // The preparations run in the order given and before show(), in both variants. The two frames
    // therefore differ only in whether PrerenderImages ran first.
    for (const std::function<void()>& step : view->DrawingPreparations()) step();
    view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    return view->grab().toImage();
}

TEST(SkinPrerender, AFirstFrameFromTheWorkersPicturesIsTheSameToThePixel) {
    for (const QString& skin : ShippedSkins()) {
        SCOPED_TRACE(skin.toStdString());
        // The plain frame is checked for null first, since two null images would compare equal and
        // prove nothing.
        const QImage own = FirstFrame(skin, false);
        ASSERT_FALSE(own.isNull());
        const QImage early = FirstFrame(skin, true);
        EXPECT_EQ(early, own);
    }
}

} // namespace
} // namespace nb::ui::test
