#pragma once
// A pseudo-terminal for playing the card's part by hand: the test holds the
// master, the port under test opens the slave by its path.
#include <chrono>
#include <string>

namespace nb::test {

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return master_ >= 0; }
    const std::string& slavePath() const { return slavePath_; }
    int master() const { return master_; }

    void Say(const std::string& bytes) const;
    // What arrived on the master within `limit` once `expected` bytes came
    // (or the limit passed).
    std::string Hear(std::size_t expected, std::chrono::milliseconds limit) const;
    // Closes the master: the slave sees hang-up, as when the card is pulled.
    void Unplug();

private:
    int master_ = -1;
    std::string slavePath_;
};

// Open descriptors of this process.
int OpenFdCount();

} // namespace nb::test
