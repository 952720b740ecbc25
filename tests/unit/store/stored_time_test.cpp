/*
 * Feeds a table of time strings to ParseStoredTime and compares each result with the expected
 * StoredTime or nullopt.
 */
#include "core/store/stored_time.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

TEST(StoredTimeTest, EachHistoryFormReadsAndAnythingElseDoesNot) {
    // A two-digit year counts from 2000, so "03" gives 2003, and a message's missing seconds read
    // as 0. The separators belong to the form as a whole: "2026:12-18" mixes two and is refused.
    const struct { const char* text; std::optional<StoredTime> time; } cases[] = {
        {"03-09-29,14:05:07", StoredTime{2003, 9, 29, 14, 5, 7}},     // calls
        {"2026-12-18,09:30", StoredTime{2026, 12, 18, 9, 30, 0}},     // messages
        {"2024:05:01,23:59:59", StoredTime{2024, 5, 1, 23, 59, 59}},  // usage records
        {"2024-02-29,00:00", StoredTime{2024, 2, 29, 0, 0, 0}},
        {"2023-02-29,00:00", std::nullopt},
        {"2024:13:01,10:00:00", std::nullopt},
        {"03-09-29,24:00:00", std::nullopt},
        {"03-09-29,14:05", std::nullopt},        // a call's time lacks nothing
        {"2026-12-18,09:30:00", std::nullopt},   // nor has a message's more
        {"2026-12-18,09:30 ", std::nullopt},
        {"2026:12-18,09:30:00", std::nullopt},
        {"t", std::nullopt},
        {"", std::nullopt},
        {"２０２６-12-18,09:30", std::nullopt},
    };
    // The quotes make a trailing space or an empty text visible in a failure.
    for (const auto& c : cases) EXPECT_EQ(ParseStoredTime(c.text), c.time) << '"' << c.text << '"';
}

} // namespace
} // namespace nb
