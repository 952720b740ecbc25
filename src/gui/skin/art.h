#pragma once
// The program's own artwork, compiled into the program and asked for by the
// resource numbers the windows use.
#include <QIcon>
#include <QImage>

namespace nb::ui {

// Icons: 128 the program, 155 exit, 157 send message, 158 dial-up, 160 call,
// 161 history, 162 phone book, 167 check mark, 232 dial prompt. Null for others.
QIcon ResourceIcon(int id);
inline QIcon AppIcon() { return ResourceIcon(128); }

// Bitmaps at their fixed sizes: 182 the splash background (500 x 300), 164 the
// speed window background (110 x 110), 165 and 166 the receive and send bars
// (2 x 36). Null for others.
QImage ResourceBitmap(int id);

// The splash's picture as drawn at build time for a pixel ratio of 1 or 2,
// 500 x 300 device-independent pixels; null when it cannot be read.
inline constexpr QSize kSplashSize{500, 300};
QImage SplashPicture(int ratio);

// An image of the program's art by file name ("splash.svg"), rendered at `size`.
QImage ArtImage(const QString& fileName, QSize size);

// An LCD-style character ("0".."9", ":") of the speed window's clock, 10 x 21.
QImage LcdGlyph(QChar c);

} // namespace nb::ui
