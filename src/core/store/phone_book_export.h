#pragma once
// The phone book as a text file: a header line, a line of dashes and one
// line per shown row, every field padded to its column's width plus three
// blanks, in GBK with CR LF and no byte-order mark. Widths are GBK bytes.
#include "core/store/record_cells.h"

#include <array>
#include <string>
#include <vector>

namespace nb {

// A row as the list shows it: its key and its eight cells (UTF-8).
struct ExportRow {
    int key = 0;
    std::array<std::string, kPhoneBookColumns> cells;
};

std::string PhoneBookText(const std::vector<ExportRow>& rows);

} // namespace nb
