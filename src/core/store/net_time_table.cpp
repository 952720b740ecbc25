/*
 * Stores and lists connection records, with Put as the one path for writing a row: Add is Put with
 * the id cleared. The integer forms wrap Add, Rows and Clear and turn their Result into a code.
 * Path_ is set once, and every operation goes through InDatabase with it.
 */
#include "core/store/net_time_table.h"

#include "core/store/stored_rows.h"
#include "core/store/db_connection.h"
#include "core/store/db_statement.h"
#include "core/store/db_table.h"
#include "core/store/store_error.h"

namespace nb {

// An empty directory becomes ".", since "" followed by "/" would name the root directory.
CNetTimeTable::CNetTimeTable(std::string directory)
    : path_((directory.empty() ? std::string(".") : directory) + "/" + kDatabaseFileName) {}

Result<bool> CNetTimeTable::Add(const NetTimeRow& row) {
    NetTimeRow fresh = row;
    // Without an id Put goes straight to the insert, so adding a copy of a stored row makes a
    // second row instead of rewriting the first.
    fresh.record_id.clear();
    const Result<std::string> put = Put(fresh);
    if (!put) return put.failure();
    return true;
}

Result<std::string> CNetTimeTable::Put(const NetTimeRow& row) {
    Result<std::string> put = InDatabase(path_, [&](DbConnection& db) {
        // Both statements number these four values alike; the update adds the id as ?5.
        const auto bindRow = [&row](DbStatement& st) {
            st.Bind(1, row.start_time);
            st.Bind(2, row.end_time);
            st.Bind(3, row.data_send);
            st.Bind(4, row.data_get);
        };
        if (!row.record_id.empty()) {
            DbStatement st(db.Handle(),
                           "UPDATE net_time_record SET start_time = ?1, end_time = ?2, data_send = ?3, data_get = ?4"
                           " WHERE record_id = ?5");
            bindRow(st);
            st.Bind(5, row.record_id);
            st.Step();
            // SQLite counts a matched row even when its values stay the same, so zero means that
            // the id names no row. Control then falls through to the insert, and the caller must
            // go on with the id returned.
            if (db.Changes() > 0) return row.record_id;
        }
        DbStatement st(db.Handle(),
                       "INSERT INTO net_time_record (start_time, end_time, data_send, data_get)"
                       " VALUES (?1, ?2, ?3, ?4)");
        bindRow(st);
        st.Step();
        return std::to_string(db.LastInsertId());
    });
    if (put) AnnounceStoredRow(kNetTimeTableName, {});
    return put;
}

Result<std::vector<NetTimeRow>> CNetTimeTable::Rows() {
    return InDatabase(path_, [&](DbConnection& db) {
        DbStatement st(db.Handle(),
                       "SELECT record_id, start_time, end_time, data_send, data_get"
                       " FROM net_time_record ORDER BY record_id");
        std::vector<NetTimeRow> rows;
        while (st.Step()) rows.push_back({st.Text(0), st.Text(1), st.Text(2), st.Text(3), st.Text(4)});
        return rows;
    });
}

Result<bool> CNetTimeTable::Clear() {
    return InDatabase(path_, [&](DbConnection& db) {
        DbStatement st(db.Handle(), "DELETE FROM net_time_record");
        st.Step();
        return true;
    });
}

int CNetTimeTable::Append(const NetTimeRow& row) { return StoreCode(Add(row), 1); }

int CNetTimeTable::LoadOrdered(std::vector<NetTimeRow>& rows) {
    Result<std::vector<NetTimeRow>> loaded = Rows();
    // On failure `rows` keeps what it held before.
    if (loaded) rows = std::move(loaded.value());
    return StoreCode(loaded, 1);
}

int CNetTimeTable::DeleteAll() { return StoreCode(Clear(), 1); }

} // namespace nb
