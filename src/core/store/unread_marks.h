#pragma once
// Which received messages (rows of sms_get) have not been shown yet. A row
// is unread from the moment it is stored until the read page, a
// conversation or the list's detail has shown it. `path` is the database
// file. The Result forms carry the store's failure with SQLite's text; the
// integer forms are made from them and report it as every table operation does.
#include "core/platform/result.h"

#include <string>
#include <vector>

namespace nb {

Result<int> CountUnread(const std::string& path);
Result<std::vector<long long>> FindUnread(const std::string& path);
Result<bool> ClearUnread(const std::string& path, const std::vector<long long>& keys);
Result<bool> ClearShown(const std::string& path, const std::string& number, const std::string& text);

// The number of unread messages; -1 when the store could not tell.
int UnreadCount(const std::string& path);
// The ContactIds of the unread rows, ascending; empty on failure.
std::vector<long long> UnreadKeys(const std::string& path);
// 1 when the marks of these rows are gone (a key without a mark is no
// failure), -1 on failure.
int MarkRead(const std::string& path, const std::vector<long long>& keys);
// Marks read the newest unread row from `number` with `text`: the one a
// page has just shown. 1 done (also when there is none), -1 on failure.
int MarkShown(const std::string& path, const std::string& number, const std::string& text);

} // namespace nb
