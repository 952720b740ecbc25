#pragma once
// A skin's form is drawn at the desktop's scale and may then be taller than
// the screen (a 560-pixel form at 2× on an 800-pixel screen): the program's
// scale is lowered, before its first window, just enough for the form to fit.
#include <QSize>
#include <QtGlobal>

class QScreen;

namespace nb::ui {

// The scale, at most `scale`, at which `form` fits in `available` device
// pixels: in steps of an eighth, never below half.
qreal FittingScale(qreal scale, QSize available, QSize form);

// Lowers the program's scale so that `form` fits the screen's available
// area; only before the program's first window. The scale in use after.
qreal FitScaleToScreen(QScreen* screen, QSize form);

} // namespace nb::ui
