#pragma once
// What a file gains on its way to the current schema version, beyond the
// tables every version has: the unread marks of received messages, the text
// index that search runs on, and the number indexes conversations read by.
// All of it is kept in step by triggers, so every writer of the tables, an
// older program's included, keeps it right.
#include <string>
#include <string_view>

namespace nb {

inline constexpr std::string_view kUnreadTable = "sms_unread";
inline constexpr std::string_view kSearchTable = "search_text";

// A search row's id: the contact-shaped table's place in kContactTables and
// the row's ContactId, so one index serves all six tables.
inline constexpr long long kSearchTableSlots = 8;
inline long long SearchRowId(int table, long long key) { return key * kSearchTableSlots + table; }

// Statements, without a transaction of their own, that add what version 2
// brings and fill the index from the rows already there; run on a file of
// version 1 or on a new one.
std::string Version2Script();

} // namespace nb
