#include "core/store/net_time_table.h"

#include "core/store/stored_rows.h"
#include "core/store/db_connection.h"
#include "core/store/db_statement.h"
#include "core/store/db_table.h"

namespace nb {

CNetTimeTable::CNetTimeTable(std::string directory)
    : path_((directory.empty() ? std::string(".") : directory) + "/" + kDatabaseFileName) {}

int CNetTimeTable::Append(const NetTimeRow& row) {
    const int result = WithDatabase(path_, OnStoreFailure::Return, [&](DbConnection& db) {
        DbStatement st(db.Handle(),
                       "INSERT INTO net_time_record (start_time, end_time, data_send, data_get)"
                       " VALUES (?1, ?2, ?3, ?4)");
        st.Bind(1, row.start_time);
        st.Bind(2, row.end_time);
        st.Bind(3, row.data_send);
        st.Bind(4, row.data_get);
        st.Step();
        return 1;
    });
    if (result == 1) AnnounceStoredRow(kNetTimeTableName, {});
    return result;
}

int CNetTimeTable::LoadOrdered(std::vector<NetTimeRow>& rows) {
    std::vector<NetTimeRow> loaded;
    int result = WithDatabase(path_, OnStoreFailure::Return, [&](DbConnection& db) {
        DbStatement st(db.Handle(),
                       "SELECT record_id, start_time, end_time, data_send, data_get"
                       " FROM net_time_record ORDER BY record_id");
        while (st.Step())
            loaded.push_back({st.Text(0), st.Text(1), st.Text(2), st.Text(3), st.Text(4)});
        return 1;
    });
    if (result == 1) rows = std::move(loaded);
    return result;
}

int CNetTimeTable::DeleteAll() {
    return WithDatabase(path_, OnStoreFailure::Return, [&](DbConnection& db) {
        DbStatement st(db.Handle(), "DELETE FROM net_time_record");
        st.Step();
        return 1;
    });
}

} // namespace nb
