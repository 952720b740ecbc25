#include "core/dialup/signal_check.h"

#include <algorithm>

namespace nb {

bool SignalGoodEnough(std::span<const int> recent, int minSignal, int checkCount) {
    // A count the settings never allow (0, more than there are readings) is
    // kept within what can be averaged instead of dividing by zero.
    const std::size_t n = std::clamp<std::size_t>(checkCount > 0 ? static_cast<std::size_t>(checkCount) : 1, 1,
                                                  std::max<std::size_t>(recent.size(), 1));
    if (recent.empty()) return false;
    unsigned sum = 0;
    for (std::size_t i = recent.size() - n; i < recent.size(); ++i) {
        const int reading = recent[i] == 99 ? 0 : recent[i];
        sum += static_cast<unsigned>(reading);
    }
    const unsigned average = sum / static_cast<unsigned>(n);
    return static_cast<long long>(minSignal) < static_cast<long long>(average);
}

} // namespace nb
