/*
 * Builds one SQL script from the fixed table and column lists and runs it as a single transaction.
 * The create statements written here skip what exists already, so a file holding only some of the
 * tables can be completed.
 */
#include "core/store/db_schema.h"

#include "core/store/db_connection.h"
#include "core/store/schema_step.h"

#include <string>

namespace nb {

// Returns the list's own view, so the result stays valid after `name` is gone.
std::string_view KnownContactTable(std::string_view name) {
    for (std::string_view t : kContactTables)
        if (t == name) return t;
    return {};
}

namespace {
std::string SchemaScript() {
    std::string sql = "BEGIN IMMEDIATE;";
    // AUTOINCREMENT: a key the lists still hold never comes back as another row.
    for (std::string_view table : kContactTables) {
        sql += "CREATE TABLE IF NOT EXISTS ";
        sql += table;
        sql += " (ContactId INTEGER PRIMARY KEY AUTOINCREMENT";
        // Starts at 1 because column 0, ContactId, is declared above as the key.
        for (size_t i = 1; i < kContactColumns.size(); ++i) {
            sql += ", ";
            sql += kContactColumns[i].name;
            sql += " TEXT";
        }
        sql += ");";
    }
    sql += "CREATE TABLE IF NOT EXISTS net_time_record (record_id INTEGER PRIMARY KEY AUTOINCREMENT,"
           " start_time TEXT, end_time TEXT, data_send TEXT, data_get TEXT);";
    sql += "CREATE TABLE IF NOT EXISTS sms_quarantine (id INTEGER PRIMARY KEY AUTOINCREMENT,"
           " number TEXT, time TEXT, bytes TEXT);";
    for (const char* column : {"MobilePhone", "WorkPhone", "HomePhone"}) {
        sql += std::string("CREATE INDEX IF NOT EXISTS Contacts_") + column + " ON Contacts(" + column + ");";
    }
    sql += Version2Script();
    sql += "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT;";
    return sql;
}
} // namespace

void CreateSchema(sqlite3* db) {
    // Journal mode cannot change inside a transaction; it stays with the file.
    Execute(db, "PRAGMA journal_mode=WAL");
    static const std::string script = SchemaScript();
    try {
        Execute(db, script.c_str());
    } catch (const StoreError&) {
        // BEGIN itself may have failed, leaving nothing to roll back; ignoring that error lets the
        // first failure be the one rethrown.
        Execute(db, "ROLLBACK", /*ignoreErrors=*/true);
        throw;
    }
}

} // namespace nb
