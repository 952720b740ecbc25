#pragma once
// Received records that could not be decoded, in "db1.mdb", table
// sms_quarantine: kept as their bytes (hex digits), with the sender and the
// time when those could be read, until the user deletes them. Each call
// opens and closes its own connection. The Result forms carry the store's
// failure with SQLite's text; the integer forms are made from them by
// StoreCode and report it (store_error.h).
#include "core/platform/result.h"

#include <optional>
#include <string>
#include <vector>

namespace nb {

struct QuarantinedRecord {
    std::string id;      // assigned by the store; ignored on append
    std::string number;  // empty when unknown
    std::string time;    // "%Y-%m-%d,%H:%M"
    std::string hex;     // the record's bytes, two hex digits each

    bool operator==(const QuarantinedRecord&) const = default;
};

class CSmsQuarantine {
public:
    explicit CSmsQuarantine(const std::string& directory);

    // False: the same bytes are kept already.
    Result<bool> Keep(const QuarantinedRecord& record);
    // In the order they came.
    Result<std::vector<QuarantinedRecord>> Records();
    Result<std::optional<QuarantinedRecord>> Find(const std::string& id);
    Result<bool> Remove(const std::string& id);  // false: no such row
    Result<bool> Clear();

    // 1 appended, 0 the same bytes are kept already, -1 failure.
    int Add(const QuarantinedRecord& record);
    // 1 read (rows may be empty), -1 failure; rows in the order they came.
    int LoadAll(std::vector<QuarantinedRecord>& rows);
    // 1 found, -1 none or failure (record untouched).
    int Get(const std::string& id, QuarantinedRecord& record);
    // 1 deleted, -1 none or failure.
    int Delete(const std::string& id);
    // 1 emptied, -1 failure.
    int DeleteAll();

private:
    std::string path_;
};

} // namespace nb
