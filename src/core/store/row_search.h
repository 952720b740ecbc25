#pragma once
// Which of a list's rows a search leaves: the text index answers queries
// long enough for it, shorter ones are matched against the rows the list
// already holds, so every keystroke is answered at once.
#include "core/store/search_query.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nb {

struct RowTexts {
    long long key = 0;  // the row's ContactId
    std::string_view name;
    std::array<std::string_view, 3> numbers;  // the phone book's three; one for history rows
    std::string_view body;
};

// Indices (ascending) of the rows among `count` that `query` finds in
// `table`; `row` gives row i's texts. 1 done, -1 the store failed (reported;
// `found` is then empty).
int MatchingRows(const std::string& path, std::string_view table, std::string_view query, std::size_t count,
                 const std::function<RowTexts(std::size_t)>& row, std::vector<std::size_t>& found);

} // namespace nb
