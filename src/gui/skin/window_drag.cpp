/*
 * Turns a long enough drag on a painted surface into a window move run by the window system.
 */
#include "gui/skin/window_drag.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace nb::ui {

bool StartWindowDrag(QWidget* surface, QPoint pressPos, QPoint currentPos) {
    QWidget* window = surface->window();
    if (!(window->windowFlags() & Qt::FramelessWindowHint)) return false;
    // manhattanLength() adds both directions: 6 across and 5 down make 11, enough for a start
    // distance of 10.
    if ((currentPos - pressPos).manhattanLength() < QApplication::startDragDistance()) return false;
    QWindow* handle = window->windowHandle();
    // The handle is null until the window has a native one. False is also returned when the
    // platform refuses the move, and the caller goes on handling the drag itself.
    return handle && handle->startSystemMove();
}

} // namespace nb::ui
