#include "gui/skin/art_icon_engine.h"

#include "gui/skin/art.h"

#include <QApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>

namespace nb::ui {

ArtIconEngine::ArtIconEngine(QString file, QString smallFile, int smallUpTo)
    : file_(std::move(file)), smallFile_(std::move(smallFile)), smallUpTo_(smallUpTo) {}

QPixmap ArtIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) {
    if (size.isEmpty()) return {};
    const QString& drawing = std::max(size.width(), size.height()) <= smallUpTo_ ? smallFile_ : file_;
    // Kept in the application's pixmap cache, which ends with the application.
    const QString key = QStringLiteral("nb-art:%1:%2x%3:%4").arg(drawing).arg(size.width()).arg(size.height()).arg(mode);
    QPixmap drawn;
    if (QPixmapCache::find(key, &drawn)) return drawn;
    drawn = QPixmap::fromImage(ArtImage(drawing, size));
    if (mode != QIcon::Normal && qApp) {
        // Disabled and selected looks come from the style, as for any icon.
        QStyleOption option;
        option.palette = QApplication::palette();
        drawn = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
    }
    QPixmapCache::insert(key, drawn);
    return drawn;
}

void ArtIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
}

QList<QSize> ArtIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    // What a desktop asks of a window or tray icon.
    QList<QSize> sizes;
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256}) sizes << QSize(side, side);
    return sizes;
}

QIconEngine* ArtIconEngine::clone() const {
    return new ArtIconEngine(file_, smallFile_, smallUpTo_);
}

} // namespace nb::ui
