#pragma once
// The usage records of dial-up connections in "db1.mdb", table
// net_time_record. Each call opens and closes its own connection. The
// Result forms carry the store's failure with SQLite's text; the integer
// forms are made from them by StoreCode and report it (store_error.h).
#include "core/platform/result.h"

#include <string>
#include <vector>

namespace nb {

inline constexpr const char* kNetTimeTableName = "net_time_record";

struct NetTimeRow {
    std::string record_id;   // assigned by the store; ignored on append
    std::string start_time;  // "%Y:%m:%d,%H:%M:%S"
    std::string end_time;
    std::string data_send;   // decimal byte counts
    std::string data_get;

    bool operator==(const NetTimeRow&) const = default;
};

class CNetTimeTable {
public:
    explicit CNetTimeTable(std::string directory = ".");

    Result<bool> Add(const NetTimeRow& row);
    // A new row when row.record_id is empty or names no row any more, else
    // that row rewritten; the row's record_id.
    Result<std::string> Put(const NetTimeRow& row);
    // Ascending record_id.
    Result<std::vector<NetTimeRow>> Rows();
    Result<bool> Clear();

    // 1 appended, -1 failure.
    int Append(const NetTimeRow& row);
    // 1 read (rows may be empty), -1 failure; rows in ascending record_id.
    int LoadOrdered(std::vector<NetTimeRow>& rows);
    // 1 emptied, -1 failure.
    int DeleteAll();

private:
    std::string path_;
};

} // namespace nb
