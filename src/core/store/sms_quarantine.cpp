#include "core/store/sms_quarantine.h"

#include "core/store/db_connection.h"
#include "core/store/db_statement.h"
#include "core/store/db_table.h"

namespace nb {
namespace {

constexpr const char* kSelect = "SELECT id, number, time, bytes FROM sms_quarantine";

QuarantinedRecord readRow(const DbStatement& st) { return {st.Text(0), st.Text(1), st.Text(2), st.Text(3)}; }

} // namespace

CSmsQuarantine::CSmsQuarantine(const std::string& directory)
    : path_((directory.empty() ? std::string(".") : directory) + "/" + kDatabaseFileName) {}

int CSmsQuarantine::Add(const QuarantinedRecord& record) {
    return WithDatabase(path_, OnStoreFailure::Return, [&](DbConnection& db) {
        DbStatement same(db.Handle(), "SELECT 1 FROM sms_quarantine WHERE bytes = ?1 LIMIT 1");
        same.Bind(1, record.hex);
        if (same.Step()) return 0;
        DbStatement st(db.Handle(), "INSERT INTO sms_quarantine (number, time, bytes) VALUES (?1, ?2, ?3)");
        st.Bind(1, record.number);
        st.Bind(2, record.time);
        st.Bind(3, record.hex);
        st.Step();
        return 1;
    });
}

int CSmsQuarantine::LoadAll(std::vector<QuarantinedRecord>& rows) {
    std::vector<QuarantinedRecord> loaded;
    const int result = WithDatabase(path_, OnStoreFailure::Return, [&](DbConnection& db) {
        DbStatement st(db.Handle(), std::string(kSelect) + " ORDER BY id");
        while (st.Step()) loaded.push_back(readRow(st));
        return 1;
    });
    if (result == 1) rows = std::move(loaded);
    return result;
}

int CSmsQuarantine::Get(const std::string& id, QuarantinedRecord& record) {
    return WithDatabase(path_, OnStoreFailure::Return, [&](DbConnection& db) {
        DbStatement st(db.Handle(), std::string(kSelect) + " WHERE id = ?1");
        st.Bind(1, id);
        if (!st.Step()) return -1;
        record = readRow(st);
        return 1;
    });
}

int CSmsQuarantine::Delete(const std::string& id) {
    return WithDatabase(path_, OnStoreFailure::Return, [&](DbConnection& db) {
        DbStatement st(db.Handle(), "DELETE FROM sms_quarantine WHERE id = ?1");
        st.Bind(1, id);
        st.Step();
        return db.Changes() > 0 ? 1 : -1;
    });
}

int CSmsQuarantine::DeleteAll() {
    return WithDatabase(path_, OnStoreFailure::Return, [&](DbConnection& db) {
        DbStatement st(db.Handle(), "DELETE FROM sms_quarantine");
        st.Step();
        return 1;
    });
}

} // namespace nb
