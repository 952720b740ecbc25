/*
 * Wraps one SQLite statement from prepare to finalize and throws what LastError makes of a failing
 * result code. A caller binds values, steps, and reads columns only while Step has returned true;
 * after Reset the statement can run again.
 */
#include "core/store/db_statement.h"

#include "core/store/db_connection.h"

#include <sqlite3.h>

namespace nb {

DbStatement::DbStatement(sqlite3* db, std::string_view sql) : db_(db) {
    int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    // The destructor does not run after this throw, but a failed prepare leaves stmt_ null, so
    // nothing leaks.
    if (rc != SQLITE_OK) throw LastError(db, rc);
}

DbStatement::~DbStatement() { sqlite3_finalize(stmt_); }

void DbStatement::Bind(int index, std::string_view text) {
    // SQLite keeps its own copy: a caller's temporary (a formatted date, a
    // joined value) may be gone before the statement runs.
    int rc = sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) throw LastError(db_, rc);
}

bool DbStatement::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw LastError(db_, rc);
}

void DbStatement::Reset() { sqlite3_reset(stmt_); }

void DbStatement::ReadText(int column, std::string& out) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // The length is asked after the text, since fetching the text may convert the value.
    if (text) out.assign(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
    else out.clear();
}

std::string DbStatement::Text(int column) const {
    std::string out;
    ReadText(column, out);
    return out;
}

long long DbStatement::Integer(int column) const { return sqlite3_column_int64(stmt_, column); }

} // namespace nb
