/*
 * Reads and deletes the rows of one contact table over the kept connection. Select and ReadRow are
 * a pair: the order of columns in the SQL text is the order in which the record's fields are
 * filled, with ContactId at 0. Open gives the first page and the full key list, Read fetches
 * further rows by key, and Visit walks the table without collecting it. Failures leave as
 * exceptions, after a rollback where a transaction was begun.
 */
#include "core/store/list_reader.h"

#include "core/store/db_schema.h"
#include "core/store/db_statement.h"

namespace nb {
namespace {

std::string ContactId(int key) { return std::to_string(key); }

} // namespace

CListReader::CListReader(std::string path, std::string table, ListShape shape)
    : path_(std::move(path)), table_(KnownContactTable(table)), shape_(std::move(shape)) {
    // Each shape column must be in kContactColumns: an unknown name would add no field here while
    // Select still asked for it, and the later cells would shift by one.
    for (std::string_view column : shape_.columns)
        for (const ContactColumn& known : kContactColumns)
            if (known.name == column) fields_.push_back(known.field);
}

std::string CListReader::Select(bool whole) const {
    std::string sql = "SELECT ContactId";
    if (whole) {
        for (std::size_t i = 1; i < kContactColumns.size(); ++i) sql += ", " + std::string(kContactColumns[i].name);
    } else {
        for (std::string_view column : shape_.columns) sql += ", " + std::string(column);
    }
    return sql + " FROM " + table_;
}

void CListReader::ReadRow(const DbStatement& st, bool whole, ContactRecord& r) const {
    st.ReadText(0, r.ContactId);
    if (whole) {
        for (std::size_t i = 1; i < kContactColumns.size(); ++i)
            st.ReadText(static_cast<int>(i), r.*kContactColumns[i].field);
        return;
    }
    // Column 0 is the key, so two shape columns are read from 1 and 2.
    for (std::size_t i = 0; i < fields_.size(); ++i) st.ReadText(static_cast<int>(i + 1), r.*fields_[i]);
}

std::vector<int> CListReader::Open(std::size_t count, const std::function<void(std::vector<KeyedCells>)>& first) {
    DbConnection& db = Connection();
    // One read transaction: the keys continue the first rows exactly.
    Execute(db.Handle(), "BEGIN");
    try {
        std::vector<KeyedCells> rows;
        {
            DbStatement st(db.Handle(), Select(false) + " ORDER BY ContactId LIMIT " + std::to_string(count));
            ContactRecord r;
            while (st.Step()) {
                ReadRow(st, false, r);
                rows.push_back({static_cast<int>(st.Integer(0)), shape_.cells(r)});
            }
        }
        // Runs inside the transaction and before the keys are read, so the caller has its first
        // page early; an exception from it rolls back too.
        first(std::move(rows));
        std::vector<int> keys;
        {
            DbStatement counted(db.Handle(), "SELECT count(*) FROM " + table_);
            // The count only sizes the vector.
            if (counted.Step()) keys.reserve(static_cast<std::size_t>(counted.Integer(0)));
            DbStatement st(db.Handle(), "SELECT ContactId FROM " + table_ + " ORDER BY ContactId");
            while (st.Step()) keys.push_back(static_cast<int>(st.Integer(0)));
        }
        Execute(db.Handle(), "COMMIT");
        return keys;
    } catch (...) {
        Execute(db.Handle(), "ROLLBACK", true);
        throw;
    }
}

// The result follows the order of `keys` but skips missing rows: asking for 3, 7, 5 when 7 is gone
// gives 3 and 5. Match rows by their key, not by position.
std::vector<KeyedCells> CListReader::Read(const std::vector<int>& keys) {
    DbStatement st(Connection().Handle(), Select(false) + " WHERE ContactId = ?1");
    std::vector<KeyedCells> rows;
    rows.reserve(keys.size());
    ContactRecord r;
    for (int key : keys) {
        // SQLite refuses a new binding on a stepped statement until it is reset.
        st.Reset();
        st.Bind(1, ContactId(key));
        if (!st.Step()) continue;
        ReadRow(st, false, r);
        rows.push_back({key, shape_.cells(r)});
    }
    return rows;
}

ContactRecord CListReader::Record(int key) {
    DbStatement st(Connection().Handle(), Select(true) + " WHERE ContactId = ?1");
    st.Bind(1, ContactId(key));
    ContactRecord r;
    if (st.Step()) ReadRow(st, true, r);
    return r;
}

// Without `whole`, fields outside the shape stay empty in the record.
void CListReader::Visit(bool whole, const std::function<void(const ContactRecord&)>& visit) {
    DbStatement st(Connection().Handle(), Select(whole) + " ORDER BY ContactId");
    ContactRecord r;
    while (st.Step()) {
        ReadRow(st, whole, r);
        visit(r);
    }
}

// IMMEDIATE takes the write lock at the start, so a busy file fails before any row is deleted. A
// key without a row is no error.
void CListReader::Delete(const std::vector<int>& keys) {
    DbConnection& db = Connection();
    // One transaction for a selection of any size.
    Execute(db.Handle(), "BEGIN IMMEDIATE");
    try {
        DbStatement st(db.Handle(), "DELETE FROM " + table_ + " WHERE ContactId = ?1");
        for (int key : keys) {
            st.Reset();
            st.Bind(1, ContactId(key));
            st.Step();
        }
        Execute(db.Handle(), "COMMIT");
    } catch (...) {
        Execute(db.Handle(), "ROLLBACK", true);
        throw;
    }
}

void CListReader::DeleteAll() {
    DbStatement st(Connection().Handle(), "DELETE FROM " + table_);
    st.Step();
}

} // namespace nb
