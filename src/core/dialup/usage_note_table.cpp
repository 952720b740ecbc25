/*
 * Keeps notes about billing cycles as rows of usage_note, keyed by the cycle's first day and a
 * kind. Two sorts of row share the table: a carrier figure, with its bytes and time as text in the
 * value, and a given notice, whose name is part of the kind and whose value is empty. Writes of
 * both go through put, so a second write for the same key replaces the first. The operations
 * create the table if it is missing before their own statement, so none relies on another having
 * run.
 */
#include "core/dialup/usage_note_table.h"

#include "core/store/db_connection.h"
#include "core/store/db_statement.h"
#include "core/store/db_table.h"

#include <cstdio>
#include <sstream>

namespace nb {
namespace {

constexpr const char* kCarrier = "carrier";
// Notices spells this prefix out again in its LIKE pattern, so the two must change together.
constexpr const char* kNoticePrefix = "notice:";

void makeTable(DbConnection& db) {
    Execute(db.Handle(), "CREATE TABLE IF NOT EXISTS usage_note (cycle TEXT NOT NULL, kind TEXT NOT NULL,"
                         " value TEXT, PRIMARY KEY (cycle, kind))");
}

std::optional<CivilDate> parseDate(const std::string& text) {
    CivilDate d;
    char tail = 0;
    // The trailing %c catches leftovers: "2024-05-01x" converts four items instead of three and is
    // refused.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &d.year, &d.month, &d.day, &tail) != 3) return std::nullopt;
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month)) return std::nullopt;
    return d;
}

} // namespace

CUsageNoteTable::CUsageNoteTable(std::string directory)
    : path_((directory.empty() ? std::string(".") : directory) + "/" + kDatabaseFileName) {}

Result<std::vector<CarrierFigure>> CUsageNoteTable::CarrierFigures() {
    return InDatabase(path_, [](DbConnection& db) {
        makeTable(db);
        // Cycles are stored as zero-padded YYYY-MM-DD, so sorting the text also sorts the dates.
        DbStatement st(db.Handle(), "SELECT cycle, value FROM usage_note WHERE kind = ?1 ORDER BY cycle");
        st.Bind(1, kCarrier);
        std::vector<CarrierFigure> figures;
        while (st.Step()) {
            CarrierFigure f;
            const auto cycle = parseDate(st.Text(0));
            // The value is what PutCarrierFigure wrote: bytes, a blank, then asOf.
            std::istringstream value(st.Text(1));
            // A note that does not read is left out, not guessed at.
            if (!cycle || !(value >> f.bytes >> f.asOf) || f.bytes < 0) continue;
            f.cycle = *cycle;
            figures.push_back(f);
        }
        return figures;
    });
}

Result<bool> CUsageNoteTable::put(const CivilDate& cycle, const std::string& kind, const std::string& value) {
    return InDatabase(path_, [&](DbConnection& db) {
        makeTable(db);
        DbStatement st(db.Handle(), "INSERT OR REPLACE INTO usage_note (cycle, kind, value) VALUES (?1, ?2, ?3)");
        st.Bind(1, DateText(cycle));
        st.Bind(2, kind);
        st.Bind(3, value);
        st.Step();
        return true;
    });
}

Result<bool> CUsageNoteTable::PutCarrierFigure(const CarrierFigure& f) {
    return put(f.cycle, kCarrier, std::to_string(f.bytes) + " " + std::to_string(f.asOf));
}

Result<bool> CUsageNoteTable::RemoveCarrierFigure(const CivilDate& cycle) {
    return InDatabase(path_, [&](DbConnection& db) {
        makeTable(db);
        DbStatement st(db.Handle(), "DELETE FROM usage_note WHERE cycle = ?1 AND kind = ?2");
        st.Bind(1, DateText(cycle));
        st.Bind(2, kCarrier);
        st.Step();
        return true;
    });
}

Result<std::vector<std::string>> CUsageNoteTable::Notices(const CivilDate& cycle) {
    return InDatabase(path_, [&](DbConnection& db) {
        makeTable(db);
        DbStatement st(db.Handle(), "SELECT kind FROM usage_note WHERE cycle = ?1 AND kind LIKE 'notice:%'");
        st.Bind(1, DateText(cycle));
        std::vector<std::string> names;
        while (st.Step()) names.push_back(st.Text(0).substr(std::char_traits<char>::length(kNoticePrefix)));
        return names;
    });
}

// "data80" is stored under the kind "notice:data80"; marking it twice still leaves one row.
Result<bool> CUsageNoteTable::MarkNotice(const CivilDate& cycle, const std::string& name) {
    return put(cycle, kNoticePrefix + name, "");
}

} // namespace nb
