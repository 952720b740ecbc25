#pragma once
// Whether the recent signal is good enough to dial without asking.
#include <span>

namespace nb {

// `recent` holds the latest readings, newest last (99, no signal, counts
// as 0). True when the average of the `checkCount` newest exceeds
// `minSignal`; an average equal to it is too low.
bool SignalGoodEnough(std::span<const int> recent, int minSignal, int checkCount);

} // namespace nb
