/*
 * Measures the window's current frame, and falls back on the style's title bar plus 2 pixels.
 */
#include "gui/skin/window_frame.h"

#include <QStyle>
#include <QWidget>

namespace nb::ui {

int FrameAllowance(const QWidget& window) {
    const int known = window.frameGeometry().height() - window.height();
    if (known > 0) return known;
    return window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window) + 2;
}

} // namespace nb::ui
