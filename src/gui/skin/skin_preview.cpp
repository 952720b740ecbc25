/*
 * Builds a skin's main form in a temporary view that is never shown, grabs it and scales the
 * picture to fit a box.
 */
#include "gui/skin/skin_preview.h"

#include "gui/skin/signal_meter.h"
#include "gui/skin/skin_view.h"

namespace nb::ui {

QImage RenderSkinPreview(const QString& mainSkinFile, QSize box) {
    SkinView view;
    // Both calls fall back to the plain form and return false, so testing them keeps that form
    // from passing for the skin's preview.
    if (!view.LoadSkinFile(mainSkinFile) || !view.ApplyForm(QStringLiteral("CDMA_MAIN"))) return {};
    ShowSignalMeter(view, 5, true);
    view.SetVisible(QStringLiteral("SMS_GET"), true);
    view.ensurePolished();
    const QImage full = view.grab().toImage();
    // The tighter side decides: a 360x400 form in a 180x240 box is halved to 180x200.
    return full.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
}

} // namespace nb::ui
