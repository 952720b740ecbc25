#pragma once
// How much taller than its contents a window is on the screen: its frame
// once the window manager has framed it, else a title bar's height, which
// keeps the bottom edge of a window not yet shown in reach all the same.
class QWidget;

namespace nb::ui {

int FrameAllowance(const QWidget& window);

} // namespace nb::ui
