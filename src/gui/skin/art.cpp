/*
 * Supplies pictures from the Qt resources: SVG files rendered at a given size, and splash pixels
 * stored raw that need no decoding. Numeric ids select the drawing, and an id without one gives a
 * null icon or image.
 */
#include "gui/skin/art.h"

#include "gui/skin/art_icon_engine.h"

#include <QHash>
#include <QPainter>
#include <QResource>
#include <QSvgRenderer>

namespace nb::ui {
namespace {

QString iconFile(int id) {
    static const QHash<int, QString> files = {
        {128, QStringLiteral("nb3150.svg")},       {155, QStringLiteral("menu_exit.svg")},
        {157, QStringLiteral("menu_sms_send.svg")}, {158, QStringLiteral("menu_net.svg")},
        {160, QStringLiteral("menu_call.svg")},     {161, QStringLiteral("menu_history.svg")},
        {162, QStringLiteral("menu_book.svg")},     {167, QStringLiteral("menu_check.svg")},
        {232, QStringLiteral("dial_prompt.svg")},
    };
    return files.value(id);
}

} // namespace

QImage ArtImage(const QString& file, QSize size) {
    QSvgRenderer renderer(QStringLiteral(":/nb/art/") + file);
    if (!renderer.isValid()) return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, and the SVG paints only its own shapes.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

QIcon ResourceIcon(int id) {
    const QString file = iconFile(id);
    if (file.isEmpty()) return {};
    if (id == 128) {
        // The program's icon has a simpler drawing for the tray and title
        // sizes. One icon serves every window, so each size is drawn once.
        static const QIcon icon(new ArtIconEngine(file, QStringLiteral("nb3150_small.svg"), 32));
        // QIcon owns the engine, and the copies returned share it.
        return icon;
    }
    return QIcon(QStringLiteral(":/nb/art/") + file);
}

QImage ResourceBitmap(int id) {
    switch (id) {
    case 182: return SplashPicture(1);
    case 164: return ArtImage(QStringLiteral("speed_back.svg"), QSize(110, 110));
    case 165: return ArtImage(QStringLiteral("speed_receive.svg"), QSize(2, 36));
    case 166: return ArtImage(QStringLiteral("speed_send.svg"), QSize(2, 36));
    default: return {};
    }
}

QImage SplashPicture(int ratio) {
    const QSize size = kSplashSize * ratio;
    QResource resource(QStringLiteral(":/nb/art/splash@%1x.argb").arg(ratio));
    auto* pixels = new QByteArray(resource.uncompressedData());
    // A missing resource gives an empty array and ends here too. The image below reads width *
    // height * 4 bytes, so a shorter array must not reach it.
    if (pixels->size() != qsizetype(size.width()) * size.height() * 4) {
        delete pixels;
        return {};
    }
    // The image uses the array's bytes without copying them; the cleanup function deletes the
    // array when the last image sharing them goes.
    QImage image(
        reinterpret_cast<const uchar*>(pixels->constData()), size.width(), size.height(), size.width() * 4,
        QImage::Format_ARGB32_Premultiplied, [](void* bytes) { delete static_cast<QByteArray*>(bytes); }, pixels);
    // At ratio 2 the picture has twice the pixels each way but still measures kSplashSize when
    // drawn.
    image.setDevicePixelRatio(ratio);
    return image;
}

QImage LcdGlyph(QChar c) {
    if (c == QLatin1Char(':')) return ArtImage(QStringLiteral("lcd_colon.svg"), QSize(10, 21));
    // The character itself completes the file name: '7' loads lcd_7.svg.
    if (c.isDigit()) return ArtImage(QStringLiteral("lcd_%1.svg").arg(c), QSize(10, 21));
    return {};
}

} // namespace nb::ui
