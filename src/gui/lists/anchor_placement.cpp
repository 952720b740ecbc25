#include "gui/lists/anchor_placement.h"

#include "gui/skin/window_frame.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace nb {
namespace {

const QScreen* screenOfMainWindow(QPoint a, QPoint b) {
    for (const QPoint p : {(a + b) / 2, a, b})
        if (const QScreen* screen = QGuiApplication::screenAt(p)) return screen;
    return QGuiApplication::primaryScreen();
}

} // namespace

QPoint AnchoredPosition(QSize frame, const WindowAnchors& at, const QRect& available) {
    const QPoint a = at.a, b = at.b;
    const int right = available.x() + available.width();   // one past the last column
    const int bottom = available.y() + available.height();
    const bool fitsRight = a.x() + frame.width() <= right;
    const bool fitsLeft = b.x() - frame.width() >= available.x();
    bool onRight = fitsRight;
    if (!fitsRight && !fitsLeft) onRight = right - a.x() >= b.x() - available.x();
    else if (!fitsRight) onRight = false;
    const int x = onRight ? a.x() : b.x() - frame.width();
    const int lowest = std::max(available.y(), bottom - frame.height());
    int y = std::clamp(a.y(), available.y(), lowest);
    if (!fitsRight && !fitsLeft) {
        const auto covered = [&](int top) {
            return std::max(0, std::min(top + frame.height(), a.y() + at.height) - std::max(top, a.y()));
        };
        for (const int edge : {available.y(), lowest})
            if (covered(edge) < covered(y)) y = edge;
    }
    return {std::clamp(x, available.x(), std::max(available.x(), right - frame.width())), y};
}

void PlaceAtAnchors(QWidget& window, const WindowAnchors& at) {
    const QScreen* screen = screenOfMainWindow(at.a, at.b);
    if (!screen) {
        window.move(at.a);
        return;
    }
    const QRect available = screen->availableGeometry();
    const int extra = ui::FrameAllowance(window);
    const QSize fitting(std::min(window.width(), available.width()),
                        std::min(window.height(), available.height() - extra));
    if (fitting != window.size()) window.resize(fitting);
    const QSize frame(window.frameGeometry().width(), window.height() + extra);
    window.move(AnchoredPosition(frame, at, available));
}

} // namespace nb
