#pragma once
// What becomes of a signal reading: the bars shown and the short histories
// that the low-signal check and the message pages consult. Written only on
// the main window's thread.
#include <array>

namespace nb {

class SignalHistory {
public:
    static constexpr int kNoSignal = 99;

    // Oldest first, newest last.
    std::array<int, 10> recent10{};
    std::array<int, 3> recent3{};
    // Weights of recent3, oldest to newest.
    std::array<int, 3> weights{2, 3, 5};

    // The configured minimum ("MinSignalVar", clamped to at most 31) fills recent10.
    void Fill(int minSignal);
    // Shifts both histories; 99 is stored as 0.
    void Add(int reading);
    // (5 x newest + 3 x middle + 2 x oldest) / 10.
    int Weighted() const;
};

// The history of the running program.
SignalHistory& TheSignalHistory();

// 0..8 bars: 99 gives 0, 31 gives 8, otherwise reading / 4.
int SignalBars(int reading);
int WeightedSignal();

} // namespace nb
