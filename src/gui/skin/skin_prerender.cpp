/*
 * Parses SVG files and draws them into images, in one job on the global thread pool. The job and
 * its caller share each item, and the ready flag is the sign that the job is done with it.
 */
#include "gui/skin/skin_prerender.h"

#include "gui/skin/skin_look.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QThread>
#include <QThreadPool>

namespace nb::ui {

QImage RenderSvgImage(QSvgRenderer& renderer, QSize device) {
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(device)));
    return image;
}

void StartPrerender(QList<std::shared_ptr<PrerenderedArt>> art) {
    if (art.isEmpty()) return;
    // currentThread() is evaluated in the capture, on the calling thread; inside the job it would
    // name the worker.
    QThreadPool::globalInstance()->start([art = std::move(art), owner = QThread::currentThread()] {
        for (const std::shared_ptr<PrerenderedArt>& item : art) {
            if (const std::optional<QByteArray> bytes = ReadSkinPictureBytes(item->file)) {
                auto svg = std::make_shared<QSvgRenderer>(*bytes);
                if (svg->isValid()) {
                    for (QSize device : item->deviceSizes)
                        item->images.insert(PrerenderedArt::SizeKey(device), RenderSvgImage(*svg, device));
                    // A QObject can only be pushed away by the thread it lives in, so the worker
                    // does this itself, after its last drawing.
                    svg->moveToThread(owner);
                    item->svg = std::move(svg);
                }
            }
            // Set for a failed item too, whose svg stays null. The release order makes svg and
            // images visible to a reader that loads the flag with acquire.
            item->ready.store(true, std::memory_order_release);
        }
    });
}

} // namespace nb::ui
