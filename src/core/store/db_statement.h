#pragma once
// One prepared statement: values always bound with their exact length, so
// quotes, NULs and bytes that are not UTF-8 reach the store unchanged.
#include "core/store/store_error.h"

#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace nb {

class DbStatement {
public:
    // Throws StoreError when the statement cannot be prepared.
    DbStatement(sqlite3* db, std::string_view sql);
    ~DbStatement();
    DbStatement(const DbStatement&) = delete;
    DbStatement& operator=(const DbStatement&) = delete;

    void Bind(int index, std::string_view text);  // index from 1
    // true: a row is ready; false: done. Throws StoreError.
    bool Step();
    // Ready to run again with new values.
    void Reset();
    // A null column reads as empty text, a number as its decimal digits.
    std::string Text(int column) const;
    void ReadText(int column, std::string& out) const;  // reuses out's storage
    long long Integer(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace nb
