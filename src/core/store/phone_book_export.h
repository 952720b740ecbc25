#pragma once
// The phone book as a text file: a header line, a line of dashes and one
// line per shown row, every field padded to its column's width plus three
// blanks, in GBK with CR LF and no byte-order mark. Widths are GBK bytes,
// so every line of one file has the same length.
#include "core/store/record_cells.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace nb {

// A row as the list shows it: its key and its eight cells (UTF-8).
struct ExportRow {
    int key = 0;
    std::array<std::string, kPhoneBookColumns> cells;
};

inline constexpr int kExportFields = kPhoneBookColumns + 1;  // the key first
using ExportLine = std::array<std::string, kExportFields>;  // GBK

// A row's fields as written; missing cells are empty.
ExportLine ExportLineOf(int key, const std::vector<std::string>& cells);

// The widths of the fields of every line seen, the header's included.
class ExportWidths {
public:
    ExportWidths();
    void Take(const ExportLine& line);
    // Bytes of every line, its CR LF included.
    std::size_t LineBytes() const;
    // The header line and the line of dashes.
    std::string Heading() const;
    void AppendLine(std::string& out, const ExportLine& line) const;

private:
    std::array<std::size_t, kExportFields> widths_{};
};

std::string PhoneBookText(const std::vector<ExportRow>& rows);

} // namespace nb
