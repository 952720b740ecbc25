#pragma once
// The phone book written to a file as it is read, a row at a time: memory
// stays the same whatever the size of the book. Results: 1 written, 0 the
// file could not be written (whatever stood at `path` is as it was); a
// failure of the store throws StoreError.
#include "core/store/list_reader.h"

#include <functional>
#include <string>
#include <vector>

namespace nb {

// The rows `shown`, in that order, as the text file: the cells of a row
// are `held(key)` where it gives any, else the reader's of the stored row;
// a row the table no longer holds has its key alone.
int ExportListText(CListReader& reader, const std::vector<int>& shown,
                   const std::function<const Cells*(int key)>& held, const std::string& path);

// Every stored entry, in key order, as vCard 3.0 or CSV.
int ExportCards(CListReader& reader, bool vcard, const std::string& path);

} // namespace nb
