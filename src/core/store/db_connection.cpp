#include "core/store/db_connection.h"

#include "core/store/db_options.h"
#include "core/store/db_schema.h"
#include "core/store/db_statement.h"
#include "core/store/schema_step.h"
#include "core/platform/debug.h"
#include "core/platform/translate.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <new>
#include <sys/stat.h>
#include <thread>

namespace nb {

namespace {

// The system's reason for the last failed call on the connection's files:
// a commit's failure is kept only by the log (or journal) file it wrote.
int systemReason(sqlite3* db) {
    int reason = sqlite3_system_errno(db);
    sqlite3_file* log = nullptr;
    if (!reason && sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log &&
        log->pMethods)
        log->pMethods->xFileControl(log, SQLITE_FCNTL_LAST_ERRNO, &reason);
    if (!reason) sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &reason);
    return reason;
}

// SQLite says SQLITE_FULL only when a write runs out of space; a write, a
// sync or a growth refused for the quota, or for space in a later call,
// comes as an I/O error with the system's reason.
bool outOfRoom(sqlite3* db, int code) {
    if ((code & 0xff) == SQLITE_FULL) return true;
    if ((code & 0xff) != SQLITE_IOERR || !db) return false;
    const int reason = systemReason(db);
    return reason == ENOSPC || reason == EDQUOT;
}

} // namespace

StoreError LastError(sqlite3* db, int rc) {
    StoreError e;
    e.code = db ? sqlite3_extended_errcode(db) : rc;
    if (outOfRoom(db, e.code)) {
        // SQLite's own words are English and blame the database.
        e.code = SQLITE_FULL;
        e.message = Tr("DbConnection", "磁盘已满，无法保存。请腾出磁盘空间后再试。");
        return e;
    }
    const char* text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    e.message = text ? text : sqlite3_errstr(rc);
    return e;
}

void Execute(sqlite3* db, const char* sql, bool ignoreErrors) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && !ignoreErrors) throw LastError(db, rc);
}

DbConnection::DbConnection(const std::string& path) {
    // SQLite opens whatever stands at the path and writes its journals
    // beside where a link leads: a FIFO or a device there is no store, and
    // nothing is opened or written next to it. A journal that is one would
    // fail every write with a bare "disk I/O error".
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string file = path + suffix;
        struct stat st {};
        if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            throw StoreError{SQLITE_CANTOPEN, WithArg(Tr("DbConnection", "%1 不是普通文件，不能用作数据库。"), file)};
    }
    // A connection lives for one operation on one thread, so it needs no
    // lock of its own around every call.
    int rc =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (!db_) throw ConnectionSetupFailed{};
    try {
        if (rc != SQLITE_OK) throw LastError(db_, rc);
        // Keeping the log file between connections spares every operation
        // the cost of creating and deleting it; the size limit empties it
        // after each checkpoint so the next open has nothing to replay.
        int keep = 1;
        sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
        sqlite3_busy_timeout(db_, BusyTimeoutMs());
        Execute(db_, "PRAGMA synchronous=FULL; PRAGMA journal_size_limit=0");
        // Connections that open a new file at the same moment each try to
        // make its tables; SQLite refuses all but one at once rather than
        // wait, so a refused one looks again once the other is done.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(BusyTimeoutMs());
        while (needsSchema()) {
            try {
                CreateSchema(db_);
                break;
            } catch (const StoreError& e) {
                if ((e.code & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= until) throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
    } catch (...) {
        sqlite3_close_v2(db_);
        throw;
    }
}

bool DbConnection::needsSchema() {
    long long version = 0;
    bool indexed = false;
    // Reading the version is also what finds a file that is no database. A
    // file of this version made before the search index came with it is
    // brought up to it as well.
    DbStatement query(db_, "SELECT user_version, (SELECT count(*) FROM sqlite_master WHERE name = '" +
                               std::string(kSearchTable) + "') FROM pragma_user_version");
    if (query.Step()) {
        version = query.Integer(0);
        indexed = query.Integer(1) > 0;
    }
    return version < kSchemaVersion || (version == kSchemaVersion && !indexed);
}

DbConnection::~DbConnection() { sqlite3_close_v2(db_); }

int DbConnection::Changes() const { return sqlite3_changes(db_); }
long long DbConnection::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

StoreError CaughtStoreFailure(const std::string& path) {
    try {
        throw;
    } catch (const StoreError& e) {
        DebugOut("db: " + e.message);
        return e;
    } catch (const ConnectionSetupFailed&) {
        DebugOut("db: no connection object for " + path);
        return {SQLITE_CANTOPEN, {}};
    } catch (const std::bad_alloc&) {
        DebugOut("db: out of memory");
        return {SQLITE_NOMEM, {}};
    }
}

int WithDatabase(const std::string& path, OnStoreFailure onFailure, const std::function<int(DbConnection&)>& body) {
    const Result<int> result = InDatabase(path, body);
    return result ? result.value() : StoreCode(result.failure(), onFailure);
}

} // namespace nb
