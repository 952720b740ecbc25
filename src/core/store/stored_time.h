#pragma once
// The time texts the history tables hold come in three forms: calls
// "%y-%m-%d,%H:%M:%S", messages "%Y-%m-%d,%H:%M", usage records
// "%Y:%m:%d,%H:%M:%S". The lists show all of them in one form.
#include <optional>
#include <string>

namespace nb {

struct StoredTime {
    int year = 0;  // four digits
    int month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool operator==(const StoredTime&) const = default;
};

// Any of the three forms; nothing for other text or an impossible date.
std::optional<StoredTime> ParseStoredTime(const std::string& text);

} // namespace nb
