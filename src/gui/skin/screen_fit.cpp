#include "gui/skin/screen_fit.h"

#include <QScreen>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <algorithm>
#include <cmath>

namespace nb::ui {

qreal FittingScale(qreal scale, QSize available, QSize form) {
    if (form.isEmpty() || available.isEmpty()) return scale;
    const qreal fits = std::min(qreal(available.width()) / form.width(), qreal(available.height()) / form.height());
    if (scale <= fits) return scale;
    // Whole eighths keep the skin's one-pixel lines even.
    constexpr qreal kStep = 8;
    return std::max(std::floor(fits * kStep) / kStep, qreal(0.5));
}

qreal FitScaleToScreen(QScreen* screen, QSize form) {
    if (!screen) return 1;
    const qreal scale = screen->devicePixelRatio();
    const QSize available = (QSizeF(screen->availableGeometry().size()) * scale).toSize();
    const qreal fitting = FittingScale(scale, available, form);
    if (fitting >= scale) return scale;
    // Qt has one factor of its own over the desktop's: with it at one, the
    // screen's ratio is the desktop's part, and only Qt's part changes.
    QHighDpiScaling::setGlobalFactor(1);
    QHighDpiScaling::setGlobalFactor(fitting / screen->devicePixelRatio());
    return screen->devicePixelRatio();
}

} // namespace nb::ui
