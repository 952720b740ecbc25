#include "core/store/row_search.h"

#include <unordered_set>

namespace nb {
namespace {

// A query the index finds in more rows than this is looked for in the rows
// themselves: reading a long list of hits from the index costs more than a
// pass over what the list holds.
constexpr std::size_t kIndexedHitsAtMost = 2000;

} // namespace

int MatchingRows(const std::string& path, std::string_view table, std::string_view query, std::size_t count,
                 const std::function<RowTexts(std::size_t)>& row, std::vector<std::size_t>& found) {
    found.clear();
    const SearchTerms terms = MakeSearchTerms(query);
    if (terms.Empty()) return 1;
    std::vector<SearchHit> hits;
    if (terms.Indexed() && SearchRows(path, query, {table}, hits, kIndexedHitsAtMost + 1) != 1) return -1;
    if (!terms.Indexed() || hits.size() > kIndexedHitsAtMost) {
        for (std::size_t i = 0; i < count; ++i) {
            const RowTexts r = row(i);
            if (TermsMatch(terms, r.name, r.numbers, r.body)) found.push_back(i);
        }
        return 1;
    }
    std::unordered_set<long long> keys;
    keys.reserve(hits.size());
    for (const SearchHit& h : hits) keys.insert(h.key);
    for (std::size_t i = 0; i < count && !keys.empty(); ++i)
        if (keys.count(row(i).key)) found.push_back(i);
    return 1;
}

} // namespace nb
