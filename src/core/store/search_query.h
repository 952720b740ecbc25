#pragma once
// Search as the user types: the rows of the contact-shaped tables whose
// name, number or message text holds the query. A number is also found
// without its "+86" or with blanks and dashes, on either side.
#include "core/platform/result.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nb {

class DbConnection;

struct SearchHit {
    std::string_view table;  // one of kContactTables
    long long key = 0;       // its ContactId
    bool operator==(const SearchHit&) const = default;
};

// What a typed query is looked for as: the name without blanks, the number
// in NumberKey form (empty when the query is no number), the text as typed.
struct SearchTerms {
    std::string name;
    std::string number;
    std::string body;
    bool Empty() const { return body.empty(); }
    // Long enough for the text index; shorter queries are matched row by row.
    bool Indexed() const;
};
SearchTerms MakeSearchTerms(std::string_view query);

// The row-by-row match of the same terms, ASCII letters without regard to
// case: `name` as shown (blanks are skipped), `numbers` as stored.
bool TermsMatch(const SearchTerms& terms, std::string_view name, std::span<const std::string_view> numbers,
                std::string_view body);

// The hits in `tables` (names from kContactTables; others are ignored),
// ascending by key within each table. An empty or blank query finds
// nothing. At most `limit` hits when it is not 0.
Result<std::vector<SearchHit>> FindSearchHits(const std::string& path, std::string_view query,
                                              const std::vector<std::string_view>& tables, std::size_t limit = 0);
// The same as a table operation's integer: 1 done, -1 failure (reported as
// for every table operation; `hits` then empty).
int SearchRows(const std::string& path, std::string_view query, const std::vector<std::string_view>& tables,
               std::vector<SearchHit>& hits, std::size_t limit = 0);
// The same on an open connection; throws StoreError.
void SearchRowsOn(DbConnection& db, std::string_view query, const std::vector<std::string_view>& tables,
                  std::vector<SearchHit>& hits, std::size_t limit = 0);

} // namespace nb
