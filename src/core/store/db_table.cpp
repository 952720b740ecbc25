/*
 * Stores and finds contact-shaped rows with SQL assembled from the fixed table and column lists,
 * while the values themselves are bound as parameters. The integer methods call the Result forms
 * and pass the outcome through StoreCode. The Result forms refuse an object without a table, then
 * run their statements inside InDatabase, except Find, which uses the connection its thread keeps.
 * A row appended or updated is announced only after InDatabase has returned, so the operation's
 * own connection is closed by then.
 */
#include "core/store/db_table.h"

#include "core/store/stored_rows.h"
#include "core/store/db_connection.h"
#include "core/store/db_schema.h"
#include "core/store/db_statement.h"
#include "core/store/kept_connection.h"
#include "core/platform/debug.h"

#include <optional>
#include <string_view>

namespace nb {

// Default-constructed, these have no table, so their operations fail until SetUpProcessTables has
// run.
CDbTable ContactsTable;
CDbTable SmsSendTable;
CDbTable SmsGetTable;
CDbTable PhoneCallTable;
CDbTable PhoneReceptYesTable;
CDbTable PhoneReceptNoTable;

namespace {

// Selects in kContactColumns order, which lets ReadRow use the array index as the result column; a
// select with another order would fill the wrong fields.
std::string SelectColumns(std::string_view table) {
    std::string sql = "SELECT ";
    for (size_t i = 0; i < kContactColumns.size(); ++i) {
        if (i) sql += ", ";
        sql += kContactColumns[i].name;
    }
    sql += " FROM ";
    sql += table;
    return sql;
}

void ReadRow(const DbStatement& st, ContactRecord& r) {
    for (size_t i = 0; i < kContactColumns.size(); ++i) st.ReadText(static_cast<int>(i), r.*kContactColumns[i].field);
}

// Parameters count from 1: FirstName, at index 0, goes to ?1 and Notes, at index 14, to ?15. The
// INSERT and the UPDATE must therefore list their columns in kWrittenColumns order.
void BindWritten(DbStatement& st, const ContactRecord& r) {
    for (size_t i = 0; i < kWrittenColumns.size(); ++i)
        st.Bind(static_cast<int>(i + 1), r.*kWrittenColumns[i].field);
}

// The first row of `sql` with `value` bound, if any.
std::optional<ContactRecord> ReadFirst(DbStatement& st, std::string_view value) {
    st.Bind(1, value);
    std::optional<ContactRecord> found;
    if (st.Step()) ReadRow(st, found.emplace());
    // A kept statement left on its row would hold the connection to what
    // the file was then.
    st.Reset();
    return found;
}

// What an operation on an object without a table gives: -1, shown to nobody.
Failure noTable() { return {}; }

// The integer of a look-up: 1 with `record` filled when found, -1 when not.
int foundCode(const Result<std::optional<ContactRecord>>& found, ContactRecord& record, OnStoreFailure onFailure) {
    // The caller's record is left untouched when nothing is found or the store fails.
    if (found && found.value()) record = *found.value();
    return StoreCode(found, found && found.value() ? 1 : -1, onFailure);
}

} // namespace

CDbTable::CDbTable(std::string directory, std::string tableName) : directory_(std::move(directory)) {
    // A refused name does not throw here; it leaves the new object without a table.
    SetTableName(tableName);
}
CDbTable::~CDbTable() = default;

int CDbTable::SetDirectory(const std::string& directory) {
    directory_ = directory;
    return 1;
}

int CDbTable::SetFileName(const std::string& fileName) {
    fileName_ = fileName;
    return 1;
}

int CDbTable::SetTableName(const std::string& tableName) {
    // Assigned before the check, so a refused name also drops a table that was set earlier.
    table_ = std::string(KnownContactTable(tableName));
    if (!table_.empty()) return 1;
    DebugOut("db: refused table name " + tableName);
    return 0;
}

std::string CDbTable::FilePath() const {
    // Without a directory the file name stands alone and is taken relative to the working
    // directory.
    if (directory_.empty()) return fileName_;
    return directory_ + "/" + fileName_;
}

int CDbTable::AddRecord(const ContactRecord& record, std::string& newKey) {
    const Result<std::string> added = Add(record);
    if (added) newKey = added.value();
    return StoreCode(added, 1);
}

int CDbTable::AddRecordOnce(const ContactRecord& record, std::string& newKey) {
    const Result<Once> added = AddOnce(record);
    // Set in both cases: a result of 0 still hands back the key of the row stored already.
    if (added) newKey = added.value().key;
    return StoreCode(added, added && added.value().appended ? 1 : 0);
}

int CDbTable::FindByNumber(const std::string& number, ContactRecord& record) {
    return foundCode(Find(number), record, OnStoreFailure::Return);
}

int CDbTable::LookUpNumber(const std::string& number, ContactRecord& record) {
    return foundCode(Find(number), record, OnStoreFailure::Quiet);
}

int CDbTable::GetRecord(const std::string& key, ContactRecord& record) {
    return foundCode(Get(key), record, OnStoreFailure::Return);
}

int CDbTable::UpdateRecord(const ContactRecord& record) {
    const Result<bool> updated = Update(record);
    return StoreCode(updated, updated && updated.value() ? 1 : -1);
}

int CDbTable::DeleteRecord(const std::string& key) {
    const Result<bool> deleted = Delete(key);
    return StoreCode(deleted, deleted && deleted.value() ? 1 : -1);
}

// Rows gather in a local vector that replaces `rows` only at the end, so a read failing halfway
// leaves the caller's vector as it was.
int CDbTable::LoadAll(std::vector<ContactRecord>& rows, int& count) {
    count = 0;
    std::vector<ContactRecord> loaded;
    const int result = VisitAll([&](std::size_t expected) { loaded.reserve(expected); },
                                [&](ContactRecord& r) { loaded.push_back(std::move(r)); });
    if (result != 1) return result;
    count = static_cast<int>(loaded.size());
    rows = std::move(loaded);
    return 1;
}

int CDbTable::VisitAll(const std::function<void(std::size_t rows)>& expect,
                       const std::function<void(ContactRecord&)>& visit) {
    const Result<std::size_t> visited = Visit(expect, visit);
    // An empty table gives -1 just as a failure does; a caller that must tell them apart needs
    // Visit, whose result is then a success holding 0.
    return StoreCode(visited, visited && visited.value() > 0 ? 1 : -1);
}

int CDbTable::DeleteAll() { return StoreCode(Clear(), 1); }

Result<std::string> CDbTable::Add(const ContactRecord& record) {
    Result<Once> added = add(record, false);
    if (!added) return added.failure();
    return std::move(added.value().key);
}

Result<CDbTable::Once> CDbTable::AddOnce(const ContactRecord& record) { return add(record, true); }

// Does the work of Add and AddOnce. With `once` set, a row equal in all three compared columns
// ends the operation early with its key and `appended` false. The comparison is exact, so a text
// differing by one blank counts as a new message.
Result<CDbTable::Once> CDbTable::add(const ContactRecord& record, bool once) {
    if (table_.empty()) return noTable();
    Result<Once> result = InDatabase(FilePath(), [&](DbConnection& db) {
        if (once) {
            DbStatement same(db.Handle(), "SELECT ContactId FROM " + table_ +
                                              " WHERE MobilePhone = ?1 AND SmsTime = ?2 AND Notes = ?3 LIMIT 1");
            same.Bind(1, record.MobilePhone);
            same.Bind(2, record.SmsTime);
            same.Bind(3, record.Notes);
            if (same.Step()) return Once{same.Text(0), false};
        }
        std::string sql = "INSERT INTO " + table_ + " (";
        std::string values;
        // Column names and question marks grow together; SQLite numbers plain question marks from
        // the left, which matches the order BindWritten uses.
        for (size_t i = 0; i < kWrittenColumns.size(); ++i) {
            if (i) { sql += ", "; values += ", "; }
            sql += kWrittenColumns[i].name;
            values += "?";
        }
        sql += ") VALUES (" + values + ")";
        DbStatement st(db.Handle(), sql);
        BindWritten(st, record);
        st.Step();
        // The last insert id belongs to the connection, so it has to be read before this one
        // closes.
        return Once{std::to_string(db.LastInsertId()), true};
    });
    // A row that was there already is not announced a second time.
    if (result && result.value().appended) AnnounceStoredRow(table_, result.value().key);
    return result;
}

Result<std::optional<ContactRecord>> CDbTable::Find(const std::string& number) {
    // Empty columns are common; a withheld number must not take their owner's name.
    if (table_.empty()) return noTable();
    if (number.empty()) return std::optional<ContactRecord>();
    // Asked at every ring and every stored message: the thread keeps its
    // connection rather than opening the file each time.
    return InKeptDatabase(ThreadConnection(), FilePath(), [&](DbConnection&) -> std::optional<ContactRecord> {
        const std::string select = SelectColumns(table_);
        // Mobile numbers first, then work, then home; the first match wins.
        for (const char* column : {"MobilePhone", "WorkPhone", "HomePhone"}) {
            // The column order outranks the key: a number that is row 3's WorkPhone and row 9's
            // MobilePhone gives row 9. ContactId only decides between rows matching in the same
            // column, where the lowest key wins.
            std::string sql = select + " WHERE " + column + " = ?1 ORDER BY ContactId LIMIT 1";
            if (auto found = ReadFirst(ThreadConnection().Prepared(sql), number)) return found;
        }
        return std::nullopt;
    });
}

Result<std::optional<ContactRecord>> CDbTable::Get(const std::string& key) {
    if (table_.empty()) return noTable();
    return InDatabase(FilePath(), [&](DbConnection& db) {
        // The key is bound as text, but the column's INTEGER affinity makes SQLite compare "12" as
        // the number 12. An empty key matches no row.
        DbStatement st(db.Handle(), SelectColumns(table_) + " WHERE ContactId = ?1");
        return ReadFirst(st, key);
    });
}

// Writes all 15 columns, not just the changed ones, so an empty field in `record` blanks the
// stored value. To change one field, fetch the row with Get, edit it and pass it back whole.
Result<bool> CDbTable::Update(const ContactRecord& record) {
    if (table_.empty()) return noTable();
    Result<bool> result = InDatabase(FilePath(), [&](DbConnection& db) {
        std::string sql = "UPDATE " + table_ + " SET ";
        for (size_t i = 0; i < kWrittenColumns.size(); ++i) {
            if (i) sql += ", ";
            sql += std::string(kWrittenColumns[i].name) + " = ?" + std::to_string(i + 1);
        }
        // The key follows the written columns: they take ?1 to ?15, so it is ?16.
        sql += " WHERE ContactId = ?" + std::to_string(kWrittenColumns.size() + 1);
        DbStatement st(db.Handle(), sql);
        BindWritten(st, record);
        st.Bind(static_cast<int>(kWrittenColumns.size() + 1), record.ContactId);
        st.Step();
        // SQLite counts rows that matched, even if their values stay the same, so false means that
        // no row has this key.
        return db.Changes() > 0;
    });
    if (result && result.value()) AnnounceStoredRow(table_, record.ContactId);
    return result;
}

Result<bool> CDbTable::Delete(const std::string& key) {
    if (table_.empty()) return noTable();
    return InDatabase(FilePath(), [&](DbConnection& db) {
        DbStatement st(db.Handle(), "DELETE FROM " + table_ + " WHERE ContactId = ?1");
        st.Bind(1, key);
        st.Step();
        return db.Changes() > 0;
    });
}

// Both callbacks run while the connection and its statements are open, so a slow visitor prolongs
// the read. `expect` is not called for an empty table.
Result<std::size_t> CDbTable::Visit(const std::function<void(std::size_t rows)>& expect,
                                    const std::function<void(ContactRecord&)>& visit) {
    if (table_.empty()) return noTable();
    return InDatabase(FilePath(), [&](DbConnection& db) {
        // A whole-table read: mapping the file spares a copy of every page
        // through the page cache, which this connection would not keep.
        Execute(db.Handle(), "PRAGMA mmap_size=268435456");
        // Counted first, as the rows come to a vector that must not move
        // a hundred thousand records as it grows.
        DbStatement counted(db.Handle(), "SELECT count(*) FROM " + table_);
        // The count and the rows come from separate statements, so another connection may write in
        // between; use the number for reserving space and the returned one as the true count.
        if (counted.Step() && counted.Integer(0) > 0) expect(static_cast<std::size_t>(counted.Integer(0)));
        DbStatement st(db.Handle(), SelectColumns(table_) + " ORDER BY ContactId");
        ContactRecord row;
        std::size_t visited = 0;
        while (st.Step()) {
            ReadRow(st, row);
            visit(row);
            ++visited;
        }
        return visited;
    });
}

// Succeeds on an empty table too. Deleting rows does not restart AUTOINCREMENT: after keys 1 to 3
// are cleared, the next row gets 4.
Result<bool> CDbTable::Clear() {
    if (table_.empty()) return noTable();
    return InDatabase(FilePath(), [&](DbConnection& db) {
        DbStatement st(db.Handle(), "DELETE FROM " + table_);
        st.Step();
        return true;
    });
}

// Replaces the whole objects, so a file name set on them before goes back to the default. The
// assignments take no lock and must not overlap with use of the tables on other threads.
void SetUpProcessTables(const std::string& directory) {
    ContactsTable = CDbTable(directory, "Contacts");
    SmsSendTable = CDbTable(directory, "sms_send");
    SmsGetTable = CDbTable(directory, "sms_get");
    PhoneCallTable = CDbTable(directory, "phone_call");
    PhoneReceptYesTable = CDbTable(directory, "phone_recept_yes");
    PhoneReceptNoTable = CDbTable(directory, "phone_recept_no");
}

std::string ContactName(const ContactRecord& contact) {
    // The blank is added even when a part is empty, so a contact with neither name gives " ".
    return contact.LastName + " " + contact.FirstName;
}

} // namespace nb
