/*
 * Searches the kept tail together with each new chunk, so a result split between two Feed calls is
 * counted once, when its last byte arrives.
 */
#include "core/card/final_result_count.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace nb {
namespace {

constexpr std::array<std::string_view, 2> kResults = {"\r\nOK\r\n", "\r\nERROR\r\n"};
// The length of "\r\nERROR\r\n". A longer entry in kResults must raise it, or a split result would
// lose its beginning.
constexpr std::size_t kLongest = 9;

} // namespace

void FinalResultCount::Feed(const std::uint8_t* bytes, int n) {
    if (bytes == nullptr || n <= 0) return;
    tail_.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
    std::size_t from = 0;
    for (;;) {
        std::size_t first = std::string::npos;
        std::size_t length = 0;
        for (std::string_view result : kResults) {
            const std::size_t at = tail_.find(result, from);
            // npos is the largest value, so a result that was not found never wins.
            if (at < first) {
                first = at;
                length = result.size();
            }
        }
        if (first == std::string::npos) break;
        ++count_;
        from = first + length;
    }
    // Only the last few bytes can still begin a result that is not complete.
    const std::size_t partial = kLongest - 1;
    tail_.erase(0, std::max(from, tail_.size() > partial ? tail_.size() - partial : 0));
}

} // namespace nb
