/*
 * Turns a typed query into name, number and text forms and finds the rows that hold any of them.
 * MakeSearchTerms feeds both ways of searching: SearchRowsOn asks the search table in SQL,
 * TermsMatch compares texts already in memory. SearchRowsOn uses the trigram index when each form
 * is long enough and otherwise scans the search table, then turns each rowid back into a table and
 * a key. FindSearchHits and SearchRows run it on a database given by path.
 */
#include "core/store/search_query.h"

#include "core/store/db_connection.h"
#include "core/store/db_schema.h"
#include "core/store/db_statement.h"
#include "core/store/number_key.h"
#include "core/store/schema_step.h"

#include <algorithm>
#include <string>

namespace nb {
namespace {

// The index holds trigrams, so it answers only queries of three characters
// or more.
constexpr std::size_t kIndexedChars = 3;

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a Chinese character of
// three bytes counts once.
std::size_t characters(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string withoutBlanks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\t') out += c;
    return out;
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// One phrase of the index's query language: the text taken literally.
std::string phrase(std::string_view column, std::string_view text) {
    // Inside the quotes, words such as OR and signs such as * are plain text to FTS5. A quote in
    // the text is doubled: a"b in the name column becomes name : "a""b".
    std::string out = std::string(column) + " : \"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// The remainder of a rowid is its table's slot, so slots 0 and 2 give "rowid % 8 IN (0,2)".
std::string tableFilter(const std::vector<int>& slots) {
    std::string sql = "rowid % " + std::to_string(kSearchTableSlots) + " IN (";
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (i) sql += ',';
        sql += std::to_string(slots[i]);
    }
    return sql + ")";
}

// `needle` in `hay`, ASCII letters without regard to case; `skipBlanks`
// ignores blanks in the hay.
bool holds(std::string_view hay, std::string_view needle, bool skipBlanks) {
    if (needle.empty()) return false;
    const bool letters = std::any_of(needle.begin(), needle.end(), [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; });
    // With no letters to fold and no blanks to skip, a plain find gives the same answer.
    if (!letters && !skipBlanks) return hay.find(needle) != std::string_view::npos;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    for (std::size_t start = 0; start < hay.size(); ++start) {
        std::size_t h = start, n = 0;
        while (h < hay.size() && n < needle.size()) {
            // A blank in the hay is passed without using up the needle, so "ab" is found in "a b".
            // The needle itself must hold no blanks then, which withoutBlanks sees to for the
            // name.
            if (skipBlanks && (hay[h] == ' ' || hay[h] == '\t')) { ++h; continue; }
            if (lower(hay[h]) != lower(needle[n])) break;
            ++h;
            ++n;
        }
        if (n == needle.size()) return true;
    }
    return false;
}

} // namespace

// Each form is a phrase of its own in the index query, and a phrase under three characters would
// find nothing there. "+86 12" has six characters as text, but its number key is "12", so it goes
// to the scan.
bool SearchTerms::Indexed() const {
    return characters(name) >= kIndexedChars && characters(body) >= kIndexedChars &&
           (number.empty() || number.size() >= kIndexedChars);
}

SearchTerms MakeSearchTerms(std::string_view query) {
    SearchTerms terms;
    terms.body = trimmed(query);
    // Only the name loses its inner blanks; the body keeps them, as message text is matched
    // literally.
    terms.name = withoutBlanks(terms.body);
    if (LooksLikeNumber(terms.body)) terms.number = NumberKey(terms.body);
    return terms;
}

bool TermsMatch(const SearchTerms& terms, std::string_view name, std::span<const std::string_view> numbers,
                std::string_view body) {
    if (terms.Empty()) return false;
    if (holds(name, terms.name, true) || holds(body, terms.body, false)) return true;
    // An empty key would be found in every number.
    if (terms.number.empty()) return false;
    // Called for every row a list holds: the key's storage is kept.
    thread_local std::string key;
    for (std::string_view number : numbers) {
        NumberKeyInto(number, key);
        if (key.find(terms.number) != std::string::npos) return true;
    }
    return false;
}

void SearchRowsOn(DbConnection& db, std::string_view query, const std::vector<std::string_view>& tables,
                  std::vector<SearchHit>& hits, std::size_t limit) {
    hits.clear();
    std::vector<int> slots;
    for (std::string_view t : tables)
        for (std::size_t i = 0; i < kContactTables.size(); ++i)
            if (kContactTables[i] == t) slots.push_back(static_cast<int>(i));
    const SearchTerms terms = MakeSearchTerms(query);
    // The body is the trimmed query, so blank input ends here, and so does a list without a single
    // known table name.
    if (terms.Empty() || slots.empty()) return;
    const std::string& name = terms.name;
    const std::string& number = terms.number;
    const std::string& body = terms.body;
    // The values stand in the order of ?1, ?2 and ?3; the typed text is bound and never becomes
    // part of the SQL.
    std::vector<std::string> values;
    std::string where;
    if (terms.Indexed()) {
        std::string match = phrase("name", name) + " OR " + phrase("body", body);
        if (!number.empty()) match += " OR " + phrase("number", number);
        where = std::string(kSearchTable) + " MATCH ?1";
        values = {match};
    } else {
        // Too short for the trigrams: every row is looked at.
        where = "(instr(lower(name), lower(?1)) OR instr(lower(body), lower(?2)) OR (?3 <> '' AND instr(number, ?3)))";
        // instr finds an empty text everywhere, hence the test of ?3 for queries that are no
        // number.
        values = {name, body, number};
    }
    // Rowids sort by key first and slot second, so hits of several tables come interleaved and a
    // limit cuts off the largest keys.
    const std::string sql = "SELECT rowid FROM " + std::string(kSearchTable) + " WHERE " + where + " AND " +
                            tableFilter(slots) + " ORDER BY rowid" +
                            (limit ? " LIMIT " + std::to_string(limit) : std::string());
    DbStatement st(db.Handle(), sql);
    for (std::size_t i = 0; i < values.size(); ++i) st.Bind(static_cast<int>(i + 1), values[i]);
    while (st.Step()) {
        const long long id = st.Integer(0);
        // Undoes SearchRowId: rowid 42 gives slot 42 % 8 = 2 and key 42 / 8 = 5.
        hits.push_back({kContactTables[static_cast<std::size_t>(id % kSearchTableSlots)], id / kSearchTableSlots});
    }
}

Result<std::vector<SearchHit>> FindSearchHits(const std::string& path, std::string_view query,
                                              const std::vector<std::string_view>& tables, std::size_t limit) {
    return InDatabase(path, [&](DbConnection& db) {
        std::vector<SearchHit> hits;
        SearchRowsOn(db, query, tables, hits, limit);
        return hits;
    });
}

int SearchRows(const std::string& path, std::string_view query, const std::vector<std::string_view>& tables,
               std::vector<SearchHit>& hits, std::size_t limit) {
    Result<std::vector<SearchHit>> found = FindSearchHits(path, query, tables, limit);
    // A failed search also clears hits left from an earlier call.
    hits = found ? std::move(found.value()) : std::vector<SearchHit>{};
    return StoreCode(found, 1);
}

} // namespace nb
