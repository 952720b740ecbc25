#pragma once
// net_time_record kept in memory, as the usage recorder's sink sees the
// table: a row without an id is added, one with an id rewritten.
#include "core/store/net_time_table.h"

#include <string>
#include <vector>

namespace nb::test {

inline std::string PutUsageRow(std::vector<NetTimeRow>& rows, NetTimeRow row) {
    for (NetTimeRow& kept : rows) {
        if (row.record_id.empty() || kept.record_id != row.record_id) continue;
        kept = row;
        return row.record_id;
    }
    row.record_id = std::to_string(rows.size() + 1);
    rows.push_back(row);
    return row.record_id;
}

} // namespace nb::test
