/*
 * Appends Chinese faces to the application's default font, and can have a worker fill the font
 * database early.
 */
#include "gui/skin/cjk_font.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace nb::ui {

QStringList CjkFamilies() {
    return {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
            QStringLiteral("Droid Sans Fallback")};
}

void InstallCjkFallbackFont() {
    QFont font = QApplication::font();
    QStringList families = font.families();
    if (families.isEmpty()) families << font.family();
    // The present families stay in front, so they still draw every glyph they have.
    for (const QString& cjk : CjkFamilies())
        if (!families.contains(cjk)) families << cjk;
    font.setFamilies(families);
    QApplication::setFont(font);
}

std::jthread FillFontDatabaseMeanwhile() {
    // The jthread joins when destroyed, so dropping it at once would make the caller wait.
    return std::jthread([] { QFontDatabase::families(); });
}

} // namespace nb::ui
