/*
 * Reuses one connection and its prepared statements, and compares the file's device and inode at
 * each Get to notice a replaced file. Prepared works on whatever connection Get left open, so Get
 * must come first.
 */
#include "core/store/kept_connection.h"

#include "core/store/db_options.h"

#include <sqlite3.h>
#include <sys/stat.h>

namespace nb {

DbConnection& KeptConnection::Get(const std::string& path) {
    // Mid-way through a transaction the connection stays what it is.
    if (db_ && path == path_ && sqlite3_get_autocommit(db_->Handle()) == 0) return *db_;
    struct stat now {};
    const bool exists = ::stat(path.c_str(), &now) == 0;
    // An open file outlives its deletion, so without this check reads would carry on in the old
    // one.
    if (db_ && (path != path_ || !exists || now.st_dev != device_ || now.st_ino != inode_)) Drop();
    if (!db_) {
        db_ = std::make_unique<DbConnection>(path);
        path_ = path;
        if (::stat(path.c_str(), &now) == 0) {
            device_ = now.st_dev;
            inode_ = now.st_ino;
        }
    }
    // Tests shorten the wait while a connection is kept.
    sqlite3_busy_timeout(db_->Handle(), BusyTimeoutMs());
    return *db_;
}

DbStatement& KeptConnection::Prepared(const std::string& sql) {
    auto& kept = statements_[sql];
    if (kept) kept->Reset();
    else kept = std::make_unique<DbStatement>(db_->Handle(), sql);
    return *kept;
}

KeptConnection& ThreadConnection() {
    thread_local KeptConnection kept;
    return kept;
}

} // namespace nb
