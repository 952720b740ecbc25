#include "core/store/number_split.h"

#include <algorithm>

namespace nb {

NumberAndExtension SplitExtension(std::string_view text) {
    const auto dash = text.find('-');
    const auto star = text.find('*');
    // npos is the largest value, so take the larger of the two found ones.
    std::string_view::size_type at = std::string_view::npos;
    if (dash != std::string_view::npos) at = dash;
    if (star != std::string_view::npos) at = (at == std::string_view::npos) ? star : std::max(at, star);
    if (at == std::string_view::npos) return {std::string(text), {}};
    return {std::string(text.substr(0, at)), std::string(text.substr(at + 1))};
}

} // namespace nb
