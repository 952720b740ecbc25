#include "core/store/db_table.h"

#include "core/store/stored_rows.h"
#include "core/store/db_connection.h"
#include "core/store/db_schema.h"
#include "core/store/db_statement.h"
#include "core/platform/debug.h"

#include <string_view>

namespace nb {

CDbTable ContactsTable;
CDbTable SmsSendTable;
CDbTable SmsGetTable;
CDbTable PhoneCallTable;
CDbTable PhoneReceptYesTable;
CDbTable PhoneReceptNoTable;

namespace {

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

void BindWritten(DbStatement& st, const ContactRecord& r) {
    for (size_t i = 0; i < kWrittenColumns.size(); ++i)
        st.Bind(static_cast<int>(i + 1), r.*kWrittenColumns[i].field);
}

// Reads the first row of `sql` with `value` bound into `record`: 1 found,
// -1 none (record untouched).
int ReadFirst(DbConnection& db, const std::string& sql, std::string_view value, ContactRecord& record) {
    DbStatement st(db.Handle(), sql);
    st.Bind(1, value);
    if (!st.Step()) return -1;
    ReadRow(st, record);
    return 1;
}

} // namespace

CDbTable::CDbTable(std::string directory, std::string tableName) : directory_(std::move(directory)) {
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
    table_ = std::string(KnownContactTable(tableName));
    if (!table_.empty()) return 1;
    DebugOut("db: refused table name " + tableName);
    return 0;
}

std::string CDbTable::FilePath() const {
    if (directory_.empty()) return fileName_;
    return directory_ + "/" + fileName_;
}

int CDbTable::AddRecord(const ContactRecord& record, std::string& newKey) { return add(record, newKey, false); }

int CDbTable::AddRecordOnce(const ContactRecord& record, std::string& newKey) { return add(record, newKey, true); }

int CDbTable::add(const ContactRecord& record, std::string& newKey, bool once) {
    if (table_.empty()) return -1;
    const int result = WithDatabase(FilePath(), OnStoreFailure::Return, [&](DbConnection& db) {
        if (once) {
            DbStatement same(db.Handle(), "SELECT ContactId FROM " + table_ +
                                              " WHERE MobilePhone = ?1 AND SmsTime = ?2 AND Notes = ?3 LIMIT 1");
            same.Bind(1, record.MobilePhone);
            same.Bind(2, record.SmsTime);
            same.Bind(3, record.Notes);
            if (same.Step()) {
                newKey = same.Text(0);
                return 0;
            }
        }
        std::string sql = "INSERT INTO " + table_ + " (";
        std::string values;
        for (size_t i = 0; i < kWrittenColumns.size(); ++i) {
            if (i) { sql += ", "; values += ", "; }
            sql += kWrittenColumns[i].name;
            values += "?";
        }
        sql += ") VALUES (" + values + ")";
        DbStatement st(db.Handle(), sql);
        BindWritten(st, record);
        st.Step();
        newKey = std::to_string(db.LastInsertId());
        return 1;
    });
    if (result == 1) AnnounceStoredRow(table_, newKey);
    return result;
}

int CDbTable::FindByNumber(const std::string& number, ContactRecord& record) { return find(number, record, false); }

int CDbTable::LookUpNumber(const std::string& number, ContactRecord& record) { return find(number, record, true); }

int CDbTable::find(const std::string& number, ContactRecord& record, bool quiet) {
    // Empty columns are common; a withheld number must not take their owner's name.
    if (table_.empty() || number.empty()) return -1;
    return WithDatabase(FilePath(), quiet ? OnStoreFailure::Quiet : OnStoreFailure::Return, [&](DbConnection& db) {
        const std::string select = SelectColumns(table_);
        // Mobile numbers first, then work, then home; the first match wins.
        for (const char* column : {"MobilePhone", "WorkPhone", "HomePhone"}) {
            std::string sql = select + " WHERE " + column + " = ?1 ORDER BY ContactId LIMIT 1";
            if (ReadFirst(db, sql, number, record) == 1) return 1;
        }
        return -1;
    });
}

int CDbTable::GetRecord(const std::string& key, ContactRecord& record) {
    if (table_.empty()) return -1;
    return WithDatabase(FilePath(), OnStoreFailure::Return, [&](DbConnection& db) {
        return ReadFirst(db, SelectColumns(table_) + " WHERE ContactId = ?1", key, record);
    });
}

int CDbTable::UpdateRecord(const ContactRecord& record) {
    if (table_.empty()) return -1;
    const int result = WithDatabase(FilePath(), OnStoreFailure::Return, [&](DbConnection& db) {
        std::string sql = "UPDATE " + table_ + " SET ";
        for (size_t i = 0; i < kWrittenColumns.size(); ++i) {
            if (i) sql += ", ";
            sql += std::string(kWrittenColumns[i].name) + " = ?" + std::to_string(i + 1);
        }
        sql += " WHERE ContactId = ?" + std::to_string(kWrittenColumns.size() + 1);
        DbStatement st(db.Handle(), sql);
        BindWritten(st, record);
        st.Bind(static_cast<int>(kWrittenColumns.size() + 1), record.ContactId);
        st.Step();
        return db.Changes() > 0 ? 1 : -1;
    });
    if (result == 1) AnnounceStoredRow(table_, record.ContactId);
    return result;
}

int CDbTable::DeleteRecord(const std::string& key) {
    if (table_.empty()) return -1;
    return WithDatabase(FilePath(), OnStoreFailure::Return, [&](DbConnection& db) {
        DbStatement st(db.Handle(), "DELETE FROM " + table_ + " WHERE ContactId = ?1");
        st.Bind(1, key);
        st.Step();
        return db.Changes() > 0 ? 1 : -1;
    });
}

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
    if (table_.empty()) return -1;
    return WithDatabase(FilePath(), OnStoreFailure::Return, [&](DbConnection& db) {
        // A whole-table read: mapping the file spares a copy of every page
        // through the page cache, which this connection would not keep.
        Execute(db.Handle(), "PRAGMA mmap_size=268435456");
        // Counted first, as the rows come to a vector that must not move
        // a hundred thousand records as it grows.
        DbStatement counted(db.Handle(), "SELECT count(*) FROM " + table_);
        if (counted.Step() && counted.Integer(0) > 0) expect(static_cast<std::size_t>(counted.Integer(0)));
        DbStatement st(db.Handle(), SelectColumns(table_) + " ORDER BY ContactId");
        ContactRecord row;
        bool any = false;
        while (st.Step()) {
            ReadRow(st, row);
            visit(row);
            any = true;
        }
        return any ? 1 : -1;
    });
}

int CDbTable::DeleteAll() {
    if (table_.empty()) return -1;
    return WithDatabase(FilePath(), OnStoreFailure::Return, [&](DbConnection& db) {
        DbStatement st(db.Handle(), "DELETE FROM " + table_);
        st.Step();
        return 1;
    });
}

void SetUpProcessTables(const std::string& directory) {
    ContactsTable = CDbTable(directory, "Contacts");
    SmsSendTable = CDbTable(directory, "sms_send");
    SmsGetTable = CDbTable(directory, "sms_get");
    PhoneCallTable = CDbTable(directory, "phone_call");
    PhoneReceptYesTable = CDbTable(directory, "phone_recept_yes");
    PhoneReceptNoTable = CDbTable(directory, "phone_recept_no");
}

std::string ContactName(const ContactRecord& contact) {
    return contact.LastName + " " + contact.FirstName;
}

} // namespace nb
