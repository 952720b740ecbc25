#include "core/store/row_search.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>

namespace nb {
namespace {

// A query the index finds in more rows than this is looked for in the rows
// themselves: reading a long list of hits from the index costs more than a
// pass over the table.
constexpr std::size_t kIndexedHitsAtMost = 2000;

std::string_view cellOf(const Cells& cells, int c) {
    return c >= 0 && static_cast<std::size_t>(c) < cells.size() ? std::string_view(cells[static_cast<std::size_t>(c)])
                                                                 : std::string_view();
}

} // namespace

bool CellsMatch(const SearchTerms& terms, const Cells& cells, const SearchCells& looked) {
    thread_local std::string name;  // kept from row to row
    name.clear();
    for (int c : looked.name) name += cellOf(cells, c);
    std::array<std::string_view, 3> numbers;
    for (std::size_t n = 0; n < looked.numbers.size() && n < numbers.size(); ++n)
        numbers[n] = cellOf(cells, looked.numbers[n]);
    return TermsMatch(terms, name, numbers, cellOf(cells, looked.body));
}

std::vector<std::size_t> MatchingRows(CListReader& reader, std::string_view query, const std::vector<int>& keys,
                                      const std::function<const Cells*(int key)>& held, const SearchCells& looked) {
    std::vector<std::size_t> found;
    const SearchTerms terms = MakeSearchTerms(query);
    if (terms.Empty()) return found;
    if (terms.Indexed()) {
        std::vector<SearchHit> hits;
        SearchRowsOn(reader.Connection(), query, {reader.Table()}, hits, kIndexedHitsAtMost + 1);
        if (hits.size() <= kIndexedHitsAtMost) {
            std::unordered_set<long long> hit;
            for (const SearchHit& h : hits) hit.insert(h.key);
            for (std::size_t i = 0; i < keys.size(); ++i)
                if (hit.count(keys[i])) found.push_back(i);
            return found;
        }
    }
    std::vector<int> matched;  // ascending, as the table is visited
    const CellsOf cellsOf = reader.Shape().cells;
    reader.Visit(false, [&](const ContactRecord& r) {
        const int key = std::atoi(r.ContactId.c_str());
        if (CellsMatch(terms, cellsOf(r), looked)) matched.push_back(key);
    });
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Cells* shown = held(keys[i]);
        if (shown ? CellsMatch(terms, *shown, looked) : std::binary_search(matched.begin(), matched.end(), keys[i]))
            found.push_back(i);
    }
    return found;
}

} // namespace nb
