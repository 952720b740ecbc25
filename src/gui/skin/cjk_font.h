#pragma once
// The faces every text of the program falls back on for Chinese, first the
// one meant for Simplified Chinese: left to itself the font system draws Han
// text with whichever CJK face it lists first (the Japanese forms, often),
// and looks that up again for every font that lacks the glyphs.
#include <QStringList>
#include <thread>

namespace nb::ui {

QStringList CjkFamilies();

// The desktop's own font with CJK families behind it, for the whole
// program. Needs the QApplication.
void InstallCjkFallbackFont();

// Fills the process's font database (every face the font system lists) on a
// worker, under the database's own lock, while the caller goes on with work
// that needs no font; the first text measured waits for it. Needs the
// QApplication.
std::jthread FillFontDatabaseMeanwhile();

} // namespace nb::ui
