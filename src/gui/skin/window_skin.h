#pragma once
// Skins a window other than the main one: the pages with the main skin file
// (its page style), every other window with the secondary file ("sub.000", a
// style sheet). A skin that cannot be read leaves the window's plain look and
// says so once on the debug channel.
#include <QString>

class QWidget;

namespace nb::ui {

bool ApplyWindowSkin(QWidget* window, const QString& skinFilePath);

} // namespace nb::ui
