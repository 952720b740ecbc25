/*
 * Builds the labelled numbers a field offers, from records given or from a search of the table.
 * FindNumberChoices first collects the matching keys, then reads each record by key and passes
 * them all to NumberChoices.
 */
#include "core/store/number_choices.h"

#include "core/store/db_connection.h"
#include "core/store/db_statement.h"
#include "core/store/search_query.h"

namespace nb {

std::vector<NumberChoice> NumberChoices(const std::vector<ContactRecord>& contacts) {
    std::vector<NumberChoice> choices;
    for (const ContactRecord& c : contacts) {
        // With at most one of the names present, joining them yields that one alone, or nothing.
        const std::string name = c.LastName.empty() || c.FirstName.empty() ? c.LastName + c.FirstName : ContactName(c);
        for (const std::string* number : {&c.MobilePhone, &c.WorkPhone, &c.HomePhone}) {
            if (number->empty()) continue;
            choices.push_back({name.empty() ? *number : name + "  " + *number, *number});
        }
    }
    return choices;
}

// `entries` limits the entries, not the choices: one entry with three numbers gives three. A
// failed read of one record fails the whole call.
Result<std::vector<NumberChoice>> FindNumberChoices(CDbTable contacts, std::string_view part, std::size_t entries) {
    auto hits = InDatabase(contacts.FilePath(), [&](DbConnection& db) {
        std::vector<SearchHit> found;
        SearchRowsOn(db, part, {contacts.TableName()}, found, entries);
        return found;
    });
    if (!hits) return hits.failure();
    std::vector<ContactRecord> rows;
    for (const SearchHit& hit : hits.value()) {
        auto row = contacts.Get(std::to_string(hit.key));
        if (!row) return row.failure();
        if (row.value()) rows.push_back(std::move(*row.value()));  // deleted meanwhile: gone
    }
    return NumberChoices(rows);
}

Result<std::string> FirstMobileNumber(const CDbTable& contacts) {
    // The name becomes part of the SQL text, which would not parse without one.
    if (contacts.TableName().empty()) return Failure{};
    return InDatabase(contacts.FilePath(), [&](DbConnection& db) {
        // The comparison also passes over NULL numbers.
        DbStatement st(db.Handle(), "SELECT MobilePhone FROM " + contacts.TableName() +
                                        " WHERE MobilePhone <> '' ORDER BY ContactId LIMIT 1");
        return st.Step() ? st.Text(0) : std::string();
    });
}

} // namespace nb
