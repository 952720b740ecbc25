#pragma once
// The list of data connections: the rows of one connection (each starting
// where the one before ended, to the character) joined back into one line
// with their byte counts summed.
#include "core/store/net_time_table.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nb {

struct NetRecordLine {
    std::string start;
    std::string end;
    std::int32_t received = 0;  // sums wrap as signed 32-bit values
    std::int32_t sent = 0;

    bool operator==(const NetRecordLine&) const = default;
};

std::vector<NetRecordLine> JoinNetRecords(const std::vector<NetTimeRow>& rows);

// Decimal with a comma before every group of three digits from the right.
std::string GroupDigits(std::int32_t value);

} // namespace nb
