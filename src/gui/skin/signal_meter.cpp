/*
 * Drives a bar meter in a skin view: given 3 bars, "s1" to "s3" are set visible and "s4" to "s8"
 * hidden, along with showing their group.
 */
#include "gui/skin/signal_meter.h"

#include "gui/skin/skin_view.h"

#include <algorithm>

namespace nb::ui {

void ShowSignalMeter(SkinView& view, int bars, bool show) {
    if (!show) {
        view.SetVisible(QStringLiteral("signal"), false);
        return;
    }
    bars = std::clamp(bars, 0, kSignalBarCount);
    view.SetVisible(QStringLiteral("signal"), true);
    for (int k = 1; k <= kSignalBarCount; ++k)
        view.SetVisible(QStringLiteral("s%1").arg(k), k <= bars);
}

} // namespace nb::ui
