/*
 * Lays out phone-book rows as aligned GBK text. PhoneBookText goes over the data twice: the first
 * pass converts each row and widens the columns, the second pads each line to the final widths. A
 * line must therefore have gone through Take before Heading or AppendLine uses the widths.
 */
#include "core/store/phone_book_export.h"

#include "core/store/gbk_text.h"

#include <algorithm>
#include <numeric>

namespace nb {
namespace {

constexpr std::size_t kGap = 3;

const ExportLine& headerLine() {
    static const ExportLine line = [] {
        static const char* const names[kExportFields] = {"ID",         "姓",       "名",   "手机号码", "家庭电话",
                                                         "E_mail地址", "工作电话", "地址", "邮政编码"};
        ExportLine l;
        for (int k = 0; k < kExportFields; ++k) l[k] = ToGbkLossy(names[k]);
        return l;
    }();
    return line;
}

} // namespace

ExportLine ExportLineOf(int key, const std::vector<std::string>& cells) {
    ExportLine line;
    line[0] = std::to_string(key);
    // Field 0 is the key, so cell k - 1 lands in field k; cells beyond the last field are ignored.
    for (std::size_t k = 1; k < kExportFields && k - 1 < cells.size(); ++k) line[k] = ToGbkLossy(cells[k - 1]);
    return line;
}

ExportWidths::ExportWidths() { Take(headerLine()); }

void ExportWidths::Take(const ExportLine& line) {
    for (int k = 0; k < kExportFields; ++k) widths_[k] = std::max(widths_[k], line[k].size());
}

std::size_t ExportWidths::LineBytes() const {
    // The gap follows the last field too, and the 2 is the CR LF.
    return std::accumulate(widths_.begin(), widths_.end(), std::size_t{0}) + kExportFields * kGap + 2;
}

void ExportWidths::AppendLine(std::string& out, const ExportLine& line) const {
    for (int k = 0; k < kExportFields; ++k) {
        out += line[k];
        // The subtraction is unsigned: a field wider than its column would wrap round to a huge
        // count.
        out.append(widths_[k] - line[k].size() + kGap, ' ');
    }
    out += "\r\n";
}

std::string ExportWidths::Heading() const {
    std::string out;
    AppendLine(out, headerLine());
    out.append(LineBytes() - 2, '-');
    out += "\r\n";
    return out;
}

std::string PhoneBookText(const std::vector<ExportRow>& rows) {
    std::vector<ExportLine> lines;
    lines.reserve(rows.size());
    ExportWidths widths;
    for (const ExportRow& row : rows) {
        lines.push_back(ExportLineOf(row.key, {row.cells.begin(), row.cells.end()}));
        widths.Take(lines.back());
    }
    std::string out = widths.Heading();
    // The 2 stands for the header line and the dashes.
    out.reserve(widths.LineBytes() * (lines.size() + 2));
    for (const ExportLine& line : lines) widths.AppendLine(out, line);
    return out;
}

} // namespace nb
