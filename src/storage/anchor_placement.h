#pragma once
// Where a tool window of the main window goes: beside it on the right, its
// top-left corner at A, when it fits on the desktop there; otherwise on the
// left, its top-right corner at B.
#include <QPoint>

class QWidget;

namespace nb {

void PlaceAtAnchors(QWidget& window, QPoint a, QPoint b);

} // namespace nb
