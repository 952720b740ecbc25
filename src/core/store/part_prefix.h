#pragma once
// The "(k/n)" a part of a long message begins with.
#include <cstddef>
#include <optional>
#include <string_view>

namespace nb {

// 1 <= k <= n, n >= 2.
struct PartPrefix {
    int k = 0;
    int n = 0;
    std::size_t length = 0;  // bytes of the prefix
};
std::optional<PartPrefix> ReadPartPrefix(std::string_view text);

} // namespace nb
