/*
 * Keeps recent signal readings and derives the weighted level and the bars from them.
 */
#include "core/card/signal_history.h"

#include <algorithm>

namespace nb {

void SignalHistory::Fill(int minSignal) {
    recent10.fill(std::min(minSignal, 31));
}

void SignalHistory::Add(int reading) {
    const int stored = reading == kNoSignal ? 0 : reading;
    std::shift_left(recent10.begin(), recent10.end(), 1);
    recent10.back() = stored;
    std::shift_left(recent3.begin(), recent3.end(), 1);
    recent3.back() = stored;
}

int SignalHistory::Weighted() const {
    // Readings 10, 20, 30 from oldest to newest give (150 + 60 + 20) / 10 = 23.
    return (weights[2] * recent3[2] + weights[1] * recent3[1] + weights[0] * recent3[0]) / 10;
}

SignalHistory& TheSignalHistory() {
    static SignalHistory history;
    return history;
}

int SignalBars(int reading) {
    if (reading == SignalHistory::kNoSignal) return 0;
    // Division alone would give 31 / 4 = 7, and the eighth bar would never show.
    if (reading == 31) return 8;
    return reading / 4;
}

int WeightedSignal() { return TheSignalHistory().Weighted(); }

} // namespace nb
