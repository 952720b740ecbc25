#pragma once
// One connection to "db1.mdb" for the length of one operation: opened with a
// busy timeout and full sync, the tables created when the file is new, and
// closed on every way out.
#include "core/store/store_error.h"

#include <functional>
#include <string>
#include <type_traits>

struct sqlite3;

namespace nb {

class DbConnection {
public:
    // Throws StoreError, or ConnectionSetupFailed when no connection object
    // could be made at all.
    explicit DbConnection(const std::string& path);
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    sqlite3* Handle() const { return db_; }
    // Rows changed by the last statement.
    int Changes() const;
    long long LastInsertId() const;

private:
    bool needsSchema();

    sqlite3* db_ = nullptr;
};

// Thrown when no connection object could be made; carries no text of its own.
struct ConnectionSetupFailed {};

StoreError LastError(sqlite3* db, int rc);
void Execute(sqlite3* db, const char* sql, bool ignoreErrors = false);

// The failure that the exception being handled stands for; any other
// exception goes on.
StoreError CaughtStoreFailure(const std::string& path);

// Runs `body` on a fresh connection to `path`: its value, or the store's
// failure (without text when no connection could be made or memory ran out).
template <class Body>
auto InDatabase(const std::string& path, Body&& body) -> Result<std::invoke_result_t<Body&, DbConnection&>> {
    try {
        DbConnection db(path);
        return body(db);
    } catch (...) {
        return CaughtStoreFailure(path);
    }
}

// InDatabase for a body that gives a table operation's integer, with a
// failure converted by StoreCode.
int WithDatabase(const std::string& path, OnStoreFailure onFailure,
                 const std::function<int(DbConnection&)>& body);

} // namespace nb
