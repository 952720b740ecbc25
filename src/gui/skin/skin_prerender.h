#pragma once
// A skin's small pictures drawn on a worker thread while the window thread
// does the rest of the start: the parsed drawing and its images at the
// sizes the first frame wants. The window thread never waits for them; it
// takes what is ready and draws the rest itself, with the same renderer.
#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <atomic>
#include <memory>

class QSvgRenderer;

namespace nb::ui {

// An SVG drawn into an image of `device` pixels: the one way both threads draw.
QImage RenderSvgImage(QSvgRenderer& renderer, QSize device);

struct PrerenderedArt {
    QString file;               // the full path, resolved on the window thread
    QList<QSize> deviceSizes;   // the images wanted
    // Set by the worker before `ready`; the window thread reads them only after.
    std::shared_ptr<QSvgRenderer> svg;  // null when the file is no drawing
    QHash<QString, QImage> images;      // by SizeKey
    std::atomic<bool> ready{false};

    static QString SizeKey(QSize device) { return QStringLiteral("%1x%2").arg(device.width()).arg(device.height()); }
};

// Starts one worker over `art` in order; each item is handed back to the
// calling thread's ownership when it is ready.
void StartPrerender(QList<std::shared_ptr<PrerenderedArt>> art);

} // namespace nb::ui
