#pragma once
// The splash's lines of text, drawn on a worker: the window thread shows
// the picture at once and never loads a face or a glyph for the splash,
// which would hold it up while the font database is still being filled.
#include "core/platform/later_steps.h"

#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

namespace nb {

// One line in white on a transparent strip of `size` at `pixelRatio`: the
// one way the worker and a test draw it.
QImage DrawSplashLine(const QString& text, const QFont& font, QSize size, qreal pixelRatio);

// Draws each of `texts` in turn and hands it to `drawn` on the window
// thread, unless `steps` is gone by then.
void DrawSplashLinesMeanwhile(const LaterSteps& steps, QStringList texts, const QFont& font, QSize size,
                              qreal pixelRatio, std::function<void(const QString&, const QImage&)> drawn);

} // namespace nb
