#pragma once
// Where a tool window of the main window goes: beside it on the right, its
// top-left corner at A, when it fits on the screen there; otherwise on the
// left, its top-right corner at B. Where neither side has room it covers
// the main window's width wherever it goes, so it goes to the edge of the
// side with more room and to the height that covers the least of the main
// window. It is always kept within the screen's available area (the part
// no panel covers) of the screen the main window is on.
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace nb {

// Where the phone book and history lists place themselves: the top corners
// of the skin object "BACK" in screen coordinates, A = right, B = left, and
// its height.
struct WindowAnchors {
    QPoint a;
    QPoint b;
    int height = 0;
};

// The top-left corner for a window whose frame is `frame` big.
QPoint AnchoredPosition(QSize frame, const WindowAnchors& at, const QRect& available);

// Moves `window` there, first shrinking it to the available area if it is
// bigger.
void PlaceAtAnchors(QWidget& window, const WindowAnchors& at);

} // namespace nb
