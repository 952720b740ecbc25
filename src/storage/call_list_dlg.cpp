/*
 * Adapts the shared history list dialog to the three call lists. kindOf describes a list as data,
 * which the base class receives at construction; MenuFor and MakeDetail then supply the menu and
 * the detail dialog for a record.
 */
#include "storage/call_list_dlg.h"

#include "storage/call_detail_dlg.h"
#include "storage/record_cells.h"

namespace nb {
namespace {

// The fields common to all three lists are set first, by position, so their order must follow
// HistoryListKind. The switch fills in the ids, title and table, which must name the table that
// holds the matching calls. The list's own number is passed along as a WPARAM.
HistoryListKind kindOf(CallList list) {
    HistoryListKind kind{{}, {}, {}, QStringLiteral("1088"), {}, static_cast<WPARAM>(list),
                         {QStringLiteral("电话号码"), QStringLiteral("姓名"), QStringLiteral("时间")},
                         -1, &CallRowCells};
    switch (list) {
    case CallList::Dialled:
        kind.dialogId = QStringLiteral("204");
        kind.title = QStringLiteral("已拨电话");
        kind.listId = QStringLiteral("1035");
        kind.table = "phone_call";
        break;
    case CallList::Answered:
        kind.dialogId = QStringLiteral("205");
        kind.title = QStringLiteral("已接电话");
        kind.listId = QStringLiteral("1089");
        kind.table = "phone_recept_yes";
        break;
    case CallList::Missed:
        kind.dialogId = QStringLiteral("206");
        kind.title = QStringLiteral("未接电话");
        kind.listId = QStringLiteral("1090");
        kind.table = "phone_recept_no";
        break;
    }
    return kind;
}

} // namespace

CCallListDlg::CCallListDlg(CallList list, HWND mainWindow, QPoint a, QPoint b, const QString& skinFile)
    : CHistoryListDlg(kindOf(list), mainWindow, a, b, skinFile) {}

std::vector<ListMenuItem> CCallListDlg::MenuFor(const QString& number) const {
    std::vector<ListMenuItem> items;
    // Counted in code points, not UTF-16 units. Only 11 or 13 characters bring the reply entry and
    // its separator: 11 give six entries, 8 give four.
    const auto length = number.toUcs4().size();
    if (length == 11 || length == 13) {
        items.push_back({kHistoryReply, "回复短信"});
        items.push_back({ui::kSeparatorCommand, ""});
    }
    items.insert(items.end(), {{kHistoryCall, "拨打电话"},
                               {ui::kSeparatorCommand, ""},
                               {kHistoryDelete, "删除"},
                               {kHistoryClear, "清空"}});
    return items;
}

// The new dialog gets this list as its parent.
CRecordDetailDlg* CCallListDlg::MakeDetail(const ContactRecord& record) {
    return new CCallDetailDlg(record, SkinFile(), this);
}

} // namespace nb
