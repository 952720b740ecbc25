#pragma once
// The small picture of a skin shown where the user picks one ("OutLine.bmp"):
// its main form on the home screen, drawn by the renderer and scaled down.
#include <QImage>
#include <QSize>
#include <QString>

namespace nb::ui {

inline constexpr QSize kSkinPreviewBox{180, 240};

// Null when the skin cannot be read; otherwise fits `box`, keeping the form's shape.
QImage RenderSkinPreview(const QString& mainSkinFile, QSize box = kSkinPreviewBox);

} // namespace nb::ui
