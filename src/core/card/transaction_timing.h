#pragma once
// How long a transaction waits. The card's own figures are the defaults of
// each class; tests shorten them.
#include <chrono>

namespace nb {

struct TransactionTiming {
    // Longest gap between two received chunks.
    std::chrono::milliseconds chunk{2000};
    // Longest whole run; zero means none. Chatter on the line (rings,
    // other answers) resets the chunk limit, never this one.
    std::chrono::milliseconds overall{0};
    // The class's own settling pause (see each class).
    std::chrono::milliseconds pause{0};
};

} // namespace nb
