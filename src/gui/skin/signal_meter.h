#pragma once
// The signal meter of the main skin: the group "signal" with bars "s1".."s8".
namespace nb::ui {

class SkinView;

inline constexpr int kSignalBarCount = 8;

// Shows `bars` bars (0..8, clamped) or hides the whole meter.
void ShowSignalMeter(SkinView& view, int bars, bool show);

} // namespace nb::ui
