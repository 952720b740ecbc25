#pragma once
// The faces every text of the program falls back on for Chinese, first the
// one meant for Simplified Chinese: left to itself the font system draws Han
// text with whichever CJK face it lists first (the Japanese forms, often),
// and looks that up again for every font that lacks the glyphs.
#include <QStringList>

namespace nb::ui {

QStringList CjkFamilies();

// The desktop's own font with CJK families behind it, for the whole
// program. Needs the QApplication.
void InstallCjkFallbackFont();

} // namespace nb::ui
