#pragma once
// A connection to "db1.mdb" kept open between operations of one thread,
// for callers that ask often (a number looked up at every ring, a list read
// a page at a time). It is opened anew when the file at its path is no
// longer the one it opened (deleted, replaced) and after any failure.
#include "core/store/db_connection.h"
#include "core/store/db_statement.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <sys/types.h>

namespace nb {

class KeptConnection {
public:
    // The open connection to `path`; throws as DbConnection does.
    DbConnection& Get(const std::string& path);
    // A statement of the connection Get gave last, prepared on first use
    // and reset for each next one.
    DbStatement& Prepared(const std::string& sql);
    void Drop() {
        statements_.clear();
        db_.reset();
    }

private:
    std::unique_ptr<DbConnection> db_;
    std::unordered_map<std::string, std::unique_ptr<DbStatement>> statements_;  // ended before db_
    std::string path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

// InDatabase on `kept` instead of a fresh connection; a failure closes it.
template <class Body>
auto InKeptDatabase(KeptConnection& kept, const std::string& path, Body&& body)
    -> Result<std::invoke_result_t<Body&, DbConnection&>> {
    try {
        return body(kept.Get(path));
    } catch (...) {
        kept.Drop();
        return CaughtStoreFailure(path);
    }
}

// The calling thread's own kept connection.
KeptConnection& ThreadConnection();

} // namespace nb
