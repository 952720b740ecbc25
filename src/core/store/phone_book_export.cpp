#include "core/store/phone_book_export.h"

#include "core/store/gbk_text.h"

#include <algorithm>
#include <numeric>

namespace nb {
namespace {

constexpr int kFields = kPhoneBookColumns + 1;  // the key first
constexpr std::size_t kGap = 3;

using Line = std::array<std::string, kFields>;

Line headerLine() {
    static const char* const names[kFields] = {"ID",       "姓",         "名",       "手机号码", "家庭电话",
                                               "E_mail地址", "工作电话", "地址",     "邮政编码"};
    Line line;
    for (int k = 0; k < kFields; ++k) line[k] = ToGbkLossy(names[k]);
    return line;
}

void appendPadded(std::string& out, const Line& line, const std::array<std::size_t, kFields>& widths) {
    for (int k = 0; k < kFields; ++k) {
        out += line[k];
        out.append(widths[k] - line[k].size() + kGap, ' ');
    }
    out += "\r\n";
}

} // namespace

std::string PhoneBookText(const std::vector<ExportRow>& rows) {
    std::vector<Line> lines;
    lines.reserve(rows.size() + 1);
    lines.push_back(headerLine());
    for (const ExportRow& row : rows) {
        Line& line = lines.emplace_back();
        line[0] = std::to_string(row.key);
        for (int k = 1; k < kFields; ++k) line[k] = ToGbkLossy(row.cells[k - 1]);
    }
    std::array<std::size_t, kFields> widths{};
    for (const Line& line : lines)
        for (int k = 0; k < kFields; ++k) widths[k] = std::max(widths[k], line[k].size());

    const std::size_t dashes = std::accumulate(widths.begin(), widths.end(), std::size_t{0}) + kFields * kGap;
    std::string out;
    out.reserve((dashes + 2) * (lines.size() + 1));
    appendPadded(out, lines[0], widths);
    out.append(dashes, '-');
    out += "\r\n";
    for (std::size_t i = 1; i < lines.size(); ++i) appendPadded(out, lines[i], widths);
    return out;
}

} // namespace nb
