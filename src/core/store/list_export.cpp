#include "core/store/list_export.h"

#include "core/store/contact_cards.h"
#include "core/store/phone_book_export.h"
#include "core/store/replacing_file.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace nb {
namespace {

constexpr mode_t kExportMode = 0644;

// Hands each row of `shown` the table holds, and is not held, its line;
// both passes over the table make the same lines.
void visitStored(CListReader& reader, const std::vector<std::pair<int, std::size_t>>& byKey,
                 const std::function<const Cells*(int)>& held,
                 const std::function<void(std::size_t row, const ExportLine&)>& take) {
    std::size_t next = 0;
    reader.Visit(false, [&](const ContactRecord& r) {
        const int key = std::atoi(r.ContactId.c_str());
        while (next < byKey.size() && byKey[next].first < key) ++next;
        if (next == byKey.size() || byKey[next].first != key || held(key)) return;
        const ExportLine line = ExportLineOf(key, reader.Shape().cells(r));
        for (std::size_t k = next; k < byKey.size() && byKey[k].first == key; ++k) take(byKey[k].second, line);
    });
}

} // namespace

int ExportListText(CListReader& reader, const std::vector<int>& shown,
                   const std::function<const Cells*(int)>& held, const std::string& path) {
    std::vector<std::pair<int, std::size_t>> byKey;  // key, row
    byKey.reserve(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) byKey.emplace_back(shown[i], i);
    std::sort(byKey.begin(), byKey.end());

    DbConnection& db = reader.Connection();
    // Both passes see the table as of one moment, so the widths of the
    // first fit every line of the second.
    Execute(db.Handle(), "BEGIN");
    try {
        // Every line has the same length: each row goes to its own place in
        // the file as the table's order meets it.
        ExportWidths widths;
        std::vector<char> stored(shown.size(), 0);
        visitStored(reader, byKey, held, [&](std::size_t row, const ExportLine& line) {
            widths.Take(line);
            stored[row] = 1;
        });
        const auto lineOf = [&](std::size_t row) {
            const Cells* cells = held(shown[row]);
            return ExportLineOf(shown[row], cells ? *cells : Cells());
        };
        for (std::size_t row = 0; row < shown.size(); ++row)
            if (!stored[row]) widths.Take(lineOf(row));

        ReplacingFile file(path, kExportMode);
        const std::string heading = widths.Heading();
        file.Append(heading);
        const auto placeOf = [&](std::size_t row) {
            return static_cast<off_t>(heading.size() + row * widths.LineBytes());
        };
        std::string text;
        visitStored(reader, byKey, held, [&](std::size_t row, const ExportLine& line) {
            text.clear();
            widths.AppendLine(text, line);
            file.WriteAt(text, placeOf(row));
        });
        for (std::size_t row = 0; row < shown.size(); ++row) {
            if (stored[row]) continue;
            text.clear();
            widths.AppendLine(text, lineOf(row));
            file.WriteAt(text, placeOf(row));
        }
        Execute(db.Handle(), "COMMIT");
        return file.Commit() ? 1 : 0;
    } catch (...) {
        Execute(db.Handle(), "ROLLBACK", true);
        throw;
    }
}

int ExportCards(CListReader& reader, bool vcard, const std::string& path) {
    ReplacingFile file(path, kExportMode);
    if (!vcard) file.Append(CsvHeading());
    std::string text;
    reader.Visit(true, [&](const ContactRecord& r) {
        text.clear();
        if (vcard) AppendVCard(text, r);
        else AppendCsvRow(text, r);
        file.Append(text);
    });
    return file.Commit() ? 1 : 0;
}

} // namespace nb
