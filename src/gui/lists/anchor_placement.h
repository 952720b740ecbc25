#pragma once
// Where a tool window of the main window goes: beside it on the right, its
// top-left corner at A, when it fits on the screen there; otherwise on the
// left, its top-right corner at B; where neither side has room, on the side
// with more. It is always kept within the screen's available area (the part
// no panel covers) of the screen the main window is on.
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace nb {

// The top-left corner for a window whose frame is `frame` big.
QPoint AnchoredPosition(QSize frame, QPoint a, QPoint b, const QRect& available);

// Moves `window` there, first shrinking it to the available area if it is
// bigger.
void PlaceAtAnchors(QWidget& window, QPoint a, QPoint b);

} // namespace nb
