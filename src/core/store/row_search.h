#pragma once
// Which of a list's rows a search leaves: the text index answers queries
// long enough for it; shorter ones, and those it finds in too many rows, are
// matched against each stored row's cells in one pass over the table.
#include "core/store/list_reader.h"
#include "core/store/search_query.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace nb {

// Which cells of a row a search looks at.
struct SearchCells {
    std::vector<int> name;     // joined, in this order
    std::vector<int> numbers;  // at most three
    int body = -1;             // -1: none
};

// Whether `terms` find the row with these cells.
bool CellsMatch(const SearchTerms& terms, const Cells& cells, const SearchCells& looked);

// Indices (ascending) of the rows `keys` that `query` finds in the reader's
// table. `held` gives the cells of a row the list shows other than stored
// (nullptr for the others): a query too short for the index matches those
// as shown; the index knows only what the table holds. Throws StoreError.
std::vector<std::size_t> MatchingRows(CListReader& reader, std::string_view query, const std::vector<int>& keys,
                                      const std::function<const Cells*(int key)>& held, const SearchCells& looked);

} // namespace nb
