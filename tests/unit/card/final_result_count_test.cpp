/*
 * Checks a counter of final results, OK and ERROR on lines of their own, that is fed a byte stream
 * in pieces and has to remember a partly received line between calls.
 */
#include "core/card/final_result_count.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nb {
namespace {

// Cuts are offsets in ascending order, none beyond the end; the bytes after the last cut form the
// final piece. No cuts means one single Feed.
std::uint64_t countSplit(const std::string& bytes, const std::vector<std::size_t>& cuts) {
    FinalResultCount count;
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        count.Feed(reinterpret_cast<const std::uint8_t*>(bytes.data()) + from, static_cast<int>(cut - from));
        from = cut;
    }
    count.Feed(reinterpret_cast<const std::uint8_t*>(bytes.data()) + from, static_cast<int>(bytes.size() - from));
    return count.Count();
}

TEST(FinalResultCount, CountsEachResultOnceHoweverTheBytesAreSplit) {
    const std::string line = "\r\n+CSQ: 31, 99\r\n\r\nOK\r\n\r\nRING\r\n\r\nERROR\r\n\r\nOK\r\n";
    EXPECT_EQ(countSplit(line, {}), 3u);
    // OK, ERROR and OK make 3, while +CSQ and RING add nothing. Each place for a single cut is
    // tried, then all cuts together, one byte per Feed.
    for (std::size_t cut = 1; cut < line.size(); ++cut) EXPECT_EQ(countSplit(line, {cut}), 3u) << cut;
    std::vector<std::size_t> everyByte;
    for (std::size_t cut = 1; cut < line.size(); ++cut) everyByte.push_back(cut);
    EXPECT_EQ(countSplit(line, everyByte), 3u);
}

TEST(FinalResultCount, WordsThatAreNoFinalResultDoNotCount) {
    const std::pair<std::string, std::uint64_t> table[] = {
        {"\r\nOK", 0},                      // not complete yet
        {"OK\r\n", 0},                      // no line before it
        {"\r\nOKAY\r\n", 0},
        {"\r\n+RLOCK:1,PASS,0x9000\r\n", 0},
        {"\r\nVOICE CALL : END : 000012\r\n", 0},
        {"\r\nOK\r\n\r\nOK\r\n", 2},
        {std::string("\x07\x04,\x00\x02\x01" "1\r\nOK\r\n", 13), 1},  // a record's bytes
    };
    for (const auto& [bytes, expected] : table) EXPECT_EQ(countSplit(bytes, {}), expected) << bytes;
}

} // namespace
} // namespace nb
