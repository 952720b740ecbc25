/*
 * Stores, lists and removes message records in the sms_quarantine table of the database in a given
 * directory. Keep, Records, Find, Remove and Clear do the SQL inside InDatabase and return a
 * Result. Add, LoadAll, Get, Delete and DeleteAll call them and turn that Result into an integer
 * through StoreCode. A duplicate or an unknown id is no error in the Result, only a value of its
 * own.
 */
#include "core/store/sms_quarantine.h"

#include "core/store/db_connection.h"
#include "core/store/db_statement.h"
#include "core/store/db_table.h"
#include "core/store/store_error.h"

namespace nb {
namespace {

// readRow takes the columns by position, so their order here and there must change together.
constexpr const char* kSelect = "SELECT id, number, time, bytes FROM sms_quarantine";

QuarantinedRecord readRow(const DbStatement& st) { return {st.Text(0), st.Text(1), st.Text(2), st.Text(3)}; }

} // namespace

// An empty directory means the current one.
CSmsQuarantine::CSmsQuarantine(const std::string& directory)
    : path_((directory.empty() ? std::string(".") : directory) + "/" + kDatabaseFileName) {}

Result<bool> CSmsQuarantine::Keep(const QuarantinedRecord& record) {
    return InDatabase(path_, [&](DbConnection& db) {
        // Only the bytes decide what a duplicate is: the same bytes with another number or time
        // are not stored again, and the result is false. The id in the given record is not used.
        DbStatement same(db.Handle(), "SELECT 1 FROM sms_quarantine WHERE bytes = ?1 LIMIT 1");
        same.Bind(1, record.hex);
        if (same.Step()) return false;
        DbStatement st(db.Handle(), "INSERT INTO sms_quarantine (number, time, bytes) VALUES (?1, ?2, ?3)");
        st.Bind(1, record.number);
        st.Bind(2, record.time);
        st.Bind(3, record.hex);
        st.Step();
        return true;
    });
}

Result<std::vector<QuarantinedRecord>> CSmsQuarantine::Records() {
    return InDatabase(path_, [&](DbConnection& db) {
        DbStatement st(db.Handle(), std::string(kSelect) + " ORDER BY id");
        std::vector<QuarantinedRecord> rows;
        while (st.Step()) rows.push_back(readRow(st));
        return rows;
    });
}

Result<std::optional<QuarantinedRecord>> CSmsQuarantine::Find(const std::string& id) {
    // The return type is spelled out because the two returns have different types.
    return InDatabase(path_, [&](DbConnection& db) -> std::optional<QuarantinedRecord> {
        DbStatement st(db.Handle(), std::string(kSelect) + " WHERE id = ?1");
        st.Bind(1, id);
        if (!st.Step()) return std::nullopt;
        return readRow(st);
    });
}

Result<bool> CSmsQuarantine::Remove(const std::string& id) {
    return InDatabase(path_, [&](DbConnection& db) {
        DbStatement st(db.Handle(), "DELETE FROM sms_quarantine WHERE id = ?1");
        st.Bind(1, id);
        st.Step();
        // False when no row had this id.
        return db.Changes() > 0;
    });
}

Result<bool> CSmsQuarantine::Clear() {
    return InDatabase(path_, [&](DbConnection& db) {
        DbStatement st(db.Handle(), "DELETE FROM sms_quarantine");
        st.Step();
        return true;
    });
}

int CSmsQuarantine::Add(const QuarantinedRecord& record) {
    const Result<bool> kept = Keep(record);
    // 0 tells the caller that the same bytes were already there, 1 that a row was added.
    return StoreCode(kept, kept && !kept.value() ? 0 : 1);
}

int CSmsQuarantine::LoadAll(std::vector<QuarantinedRecord>& rows) {
    Result<std::vector<QuarantinedRecord>> loaded = Records();
    // On failure `rows` keeps what it held before.
    if (loaded) rows = std::move(loaded.value());
    return StoreCode(loaded, 1);
}

int CSmsQuarantine::Get(const std::string& id, QuarantinedRecord& record) {
    const Result<std::optional<QuarantinedRecord>> found = Find(id);
    if (found && found.value()) record = *found.value();
    // An id without a row gives -1 and leaves `record` untouched.
    return StoreCode(found, found && found.value() ? 1 : -1);
}

int CSmsQuarantine::Delete(const std::string& id) {
    const Result<bool> removed = Remove(id);
    return StoreCode(removed, removed && removed.value() ? 1 : -1);
}

// Gives 1 for a table that was already empty, too.
int CSmsQuarantine::DeleteAll() { return StoreCode(Clear(), 1); }

} // namespace nb
