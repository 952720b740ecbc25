#pragma once
// Counts the final results ("\r\nOK\r\n", "\r\nERROR\r\n") in what the card
// sends, however the bytes are split into chunks. The command queue sets it
// against the commands a run wrote, to know whether an answer is still owed.
#include <cstdint>
#include <string>

namespace nb {

class FinalResultCount {
public:
    void Feed(const std::uint8_t* bytes, int n);
    std::uint64_t Count() const { return count_; }

private:
    std::uint64_t count_ = 0;
    // The end of the bytes fed so far that may begin a result.
    std::string tail_;
};

} // namespace nb
