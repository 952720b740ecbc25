/*
 * Places a window at A if its whole frame fits left of the desktop's right edge, otherwise left of
 * B.
 */
#include "storage/anchor_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace nb {

void PlaceAtAnchors(QWidget& window, QPoint a, QPoint b) {
    const QScreen* screen = QGuiApplication::screenAt(a);
    if (!screen) screen = QGuiApplication::primaryScreen();
    // QRect::right() is the last column inside, hence + 1. With a desktop 1920 wide and A at x =
    // 1600, a frame of 319 stays at A and one of 320 goes to B.
    const int desktopRight = screen ? screen->virtualGeometry().right() + 1 : a.x() + window.width() + 1;
    const int width = window.frameGeometry().width();
    if (a.x() + width < desktopRight) window.move(a);
    else window.move(b.x() - width, b.y());
}

} // namespace nb
