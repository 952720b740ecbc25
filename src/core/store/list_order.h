#pragma once
// A phone-book column sort: every stored entry read once, in one pass, and
// only the column sorted by; the rows as shown put in ascending order of
// that column's text compared as GBK, ties keeping their order. An entry
// the table no longer holds compares as empty.
#include "core/store/list_reader.h"

#include <vector>

namespace nb {

// Row i of the result is row order[i] of `shown`. `cellsOf` makes the
// cells the column is taken from. Throws StoreError.
std::vector<int> SortedOrder(CListReader& reader, const std::vector<int>& shown, int column, CellsOf cellsOf);

} // namespace nb
