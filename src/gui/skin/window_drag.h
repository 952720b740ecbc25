#pragma once
// Moving a frameless window by dragging its painted surface.
#include <QPoint>

class QWidget;

namespace nb::ui {

// Called while the left button is held on `surface` after a press at `pressPos`;
// once the pointer has moved far enough, hands the move to the window system
// and returns true. Windows with a frame are moved by their frame only.
bool StartWindowDrag(QWidget* surface, QPoint pressPos, QPoint currentPos);

} // namespace nb::ui
