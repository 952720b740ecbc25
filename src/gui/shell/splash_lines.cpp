#include "gui/shell/splash_lines.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThreadPool>
#include <malloc.h>
#include <sys/mman.h>

namespace nb {

namespace {

// Pixels mapped for the image alone: freed, they go back to the system at
// once instead of staying with the allocator of the thread that drew them.
// The mapping's length leads it; the pixels follow, aligned.
QImage MappedImage(QSize pixels) {
    constexpr size_t kLead = 64;
    const size_t length = kLead + size_t(pixels.width()) * size_t(pixels.height()) * 4;
    void* memory = pixels.isEmpty() ? MAP_FAILED
                                    : mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    *static_cast<size_t*>(memory) = length;
    return QImage(
        static_cast<uchar*>(memory) + kLead, pixels.width(), pixels.height(), pixels.width() * 4,
        QImage::Format_ARGB32_Premultiplied, [](void* mapped) { munmap(mapped, *static_cast<size_t*>(mapped)); },
        memory);
}

} // namespace

QImage DrawSplashLine(const QString& text, const QFont& font, QSize size, qreal pixelRatio) {
    QImage line = MappedImage((QSizeF(size) * pixelRatio).toSize());
    line.setDevicePixelRatio(pixelRatio);
    line.fill(Qt::transparent);
    QPainter painter(&line);
    painter.setPen(Qt::white);
    painter.setFont(font);
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    return line;
}

void DrawSplashLinesMeanwhile(const LaterSteps& steps, QStringList texts, const QFont& font, QSize size,
                              qreal pixelRatio, std::function<void(const QString&, const QImage&)> drawn) {
    // A font of the worker's own, not a copy that shares its engine cache
    // with the window thread's.
    QFont own(font.families());
    own.fromString(font.toString());
    own.setFamilies(font.families());
    // An application that ends before the drawing does waits for it before
    // it takes the font database away.
    qAddPostRoutine([] { QThreadPool::globalInstance()->waitForDone(); });
    QThreadPool::globalInstance()->start(
        [post = steps.ForWorker(), texts = std::move(texts), own, size, pixelRatio, drawn = std::move(drawn)] {
            for (const QString& text : texts)
                post([drawn, text, line = DrawSplashLine(text, own, size, pixelRatio)] { drawn(text, line); });
            // Faces and glyphs are kept per thread: loaded here, they would
            // stay with a pool thread that lives on, and the memory they
            // leave free with this thread's allocator.
            QFont::cleanup();
            malloc_trim(0);
        });
}

} // namespace nb
