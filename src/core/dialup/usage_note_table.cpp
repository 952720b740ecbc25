#include "core/dialup/usage_note_table.h"

#include "core/store/db_connection.h"
#include "core/store/db_statement.h"
#include "core/store/db_table.h"

#include <cstdio>
#include <sstream>

namespace nb {
namespace {

constexpr const char* kCarrier = "carrier";
constexpr const char* kNoticePrefix = "notice:";

void makeTable(DbConnection& db) {
    Execute(db.Handle(), "CREATE TABLE IF NOT EXISTS usage_note (cycle TEXT NOT NULL, kind TEXT NOT NULL,"
                         " value TEXT, PRIMARY KEY (cycle, kind))");
}

std::optional<CivilDate> parseDate(const std::string& text) {
    CivilDate d;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &d.year, &d.month, &d.day, &tail) != 3) return std::nullopt;
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month)) return std::nullopt;
    return d;
}

} // namespace

CUsageNoteTable::CUsageNoteTable(std::string directory)
    : path_((directory.empty() ? std::string(".") : directory) + "/" + kDatabaseFileName) {}

int CUsageNoteTable::LoadCarrierFigures(std::vector<CarrierFigure>& figures) {
    std::vector<CarrierFigure> loaded;
    const int result = WithDatabase(path_, OnStoreFailure::Return, [&](DbConnection& db) {
        makeTable(db);
        DbStatement st(db.Handle(), "SELECT cycle, value FROM usage_note WHERE kind = ?1 ORDER BY cycle");
        st.Bind(1, kCarrier);
        while (st.Step()) {
            CarrierFigure f;
            const auto cycle = parseDate(st.Text(0));
            std::istringstream value(st.Text(1));
            // A note that does not read is left out, not guessed at.
            if (!cycle || !(value >> f.bytes >> f.asOf) || f.bytes < 0) continue;
            f.cycle = *cycle;
            loaded.push_back(f);
        }
        return 1;
    });
    if (result == 1) figures = std::move(loaded);
    return result;
}

int CUsageNoteTable::put(const CivilDate& cycle, const std::string& kind, const std::string& value) {
    return WithDatabase(path_, OnStoreFailure::Return, [&](DbConnection& db) {
        makeTable(db);
        DbStatement st(db.Handle(), "INSERT OR REPLACE INTO usage_note (cycle, kind, value) VALUES (?1, ?2, ?3)");
        st.Bind(1, DateText(cycle));
        st.Bind(2, kind);
        st.Bind(3, value);
        st.Step();
        return 1;
    });
}

int CUsageNoteTable::PutCarrierFigure(const CarrierFigure& f) {
    return put(f.cycle, kCarrier, std::to_string(f.bytes) + " " + std::to_string(f.asOf));
}

int CUsageNoteTable::RemoveCarrierFigure(const CivilDate& cycle) {
    return WithDatabase(path_, OnStoreFailure::Return, [&](DbConnection& db) {
        makeTable(db);
        DbStatement st(db.Handle(), "DELETE FROM usage_note WHERE cycle = ?1 AND kind = ?2");
        st.Bind(1, DateText(cycle));
        st.Bind(2, kCarrier);
        st.Step();
        return 1;
    });
}

int CUsageNoteTable::LoadNotices(const CivilDate& cycle, std::vector<std::string>& names) {
    std::vector<std::string> loaded;
    const int result = WithDatabase(path_, OnStoreFailure::Return, [&](DbConnection& db) {
        makeTable(db);
        DbStatement st(db.Handle(), "SELECT kind FROM usage_note WHERE cycle = ?1 AND kind LIKE 'notice:%'");
        st.Bind(1, DateText(cycle));
        while (st.Step()) loaded.push_back(st.Text(0).substr(std::char_traits<char>::length(kNoticePrefix)));
        return 1;
    });
    if (result == 1) names = std::move(loaded);
    return result;
}

int CUsageNoteTable::MarkNotice(const CivilDate& cycle, const std::string& name) {
    return put(cycle, kNoticePrefix + name, "");
}

} // namespace nb
