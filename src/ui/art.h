#pragma once
// The program's own artwork, compiled into the program.
#include <QIcon>
#include <QImage>
#include <QString>

namespace nb::ui {

// The application icon.
QIcon AppIcon();
// A resource icon by its number (menu icons 155, 157, 158, 160, 161, 162, the
// check mark 167); null when there is none.
QIcon ResourceIcon(int id);
// An image of data/art by file name, rendered at `size` (SVG) or as stored.
QImage ArtImage(const QString& fileName, QSize size = QSize());

} // namespace nb::ui
