#include "core/store/list_order.h"

#include "core/store/gbk_text.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <string>
#include <utility>

namespace nb {

std::vector<int> SortedOrder(CListReader& reader, const std::vector<int>& shown, int column, CellsOf cellsOf) {
    // The shown keys in key order, to meet the table's rows as they come.
    std::vector<std::pair<int, int>> byKey;  // key, row
    byKey.reserve(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) byKey.emplace_back(shown[i], static_cast<int>(i));
    std::sort(byKey.begin(), byKey.end());
    std::vector<std::string> sortKeys(shown.size());
    std::size_t next = 0;
    const auto c = static_cast<std::size_t>(column);
    reader.Visit(false, [&](const ContactRecord& r) {
        const int key = std::atoi(r.ContactId.c_str());
        while (next < byKey.size() && byKey[next].first < key) ++next;
        if (next == byKey.size() || byKey[next].first != key) return;
        const Cells cells = cellsOf(r);
        const std::string sortKey = c < cells.size() ? GbkSortKey(cells[c]) : std::string();
        // A key the list shows twice sorts both rows by it.
        for (std::size_t k = next; k < byKey.size() && byKey[k].first == key; ++k)
            sortKeys[static_cast<std::size_t>(byKey[k].second)] = sortKey;
    });
    std::vector<int> order(shown.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        return sortKeys[static_cast<std::size_t>(x)] < sortKeys[static_cast<std::size_t>(y)];
    });
    return order;
}

} // namespace nb
