#include "gui/lists/call_list_dlg.h"

#include "gui/lists/call_detail_dlg.h"
#include "core/store/record_cells.h"

namespace nb {
namespace {

struct CallListIds {
    CallList list;
    const char* dialog;
    const char* title;
    const char* listId;
    const char* table;
};

constexpr CallListIds kCallLists[] = {
    {CallList::Dialled, "204", QT_TRANSLATE_NOOP("CCallListDlg", "已拨电话"), "1035", "phone_call"},
    {CallList::Answered, "205", QT_TRANSLATE_NOOP("CCallListDlg", "已接电话"), "1089", "phone_recept_yes"},
    {CallList::Missed, "206", QT_TRANSLATE_NOOP("CCallListDlg", "未接电话"), "1090", "phone_recept_no"},
};

// A missed call has no length to show.
QStringList headersOf(CallList list) {
    QStringList headers = {CCallListDlg::tr("电话号码"), CCallListDlg::tr("姓名"), CCallListDlg::tr("时间")};
    if (list != CallList::Missed) headers << CCallListDlg::tr("通话时长");
    return headers;
}

HistoryListKind kindOf(CallList list) {
    const CallListIds* ids = &kCallLists[0];
    for (const CallListIds& each : kCallLists)
        if (each.list == list) ids = &each;
    return {QString::fromLatin1(ids->dialog), CCallListDlg::tr(ids->title), QString::fromLatin1(ids->listId),
            QStringLiteral("1088"), ids->table, static_cast<WPARAM>(list),
            headersOf(list),
            -1, 2, &CallRowCells};
}

} // namespace

CCallListDlg::CCallListDlg(CallList list, HWND mainWindow, const WindowAnchors& at, const QString& skinFile)
    : CHistoryListDlg(kindOf(list), mainWindow, at, skinFile), list_(list) {}

std::vector<ListMenuItem> CCallListDlg::MenuFor(const std::string& number) const {
    std::vector<ListMenuItem> items;
    const auto length = QString::fromStdString(number).toUcs4().size();  // characters, not bytes
    if (list_ != CallList::Dialled && (length == 11 || length == 13)) {
        items.push_back({kHistoryReply, QT_TRANSLATE_NOOP("ListMenu", "回复短信")});
        items.push_back({ui::kSeparatorCommand, ""});
    }
    if (length > 0) {
        items.push_back({kHistoryCall, QT_TRANSLATE_NOOP("ListMenu", "拨打电话")});
        items.push_back({ui::kSeparatorCommand, ""});
    }
    items.insert(items.end(), {{kHistoryDelete, QT_TRANSLATE_NOOP("ListMenu", "删除")},
                               {kHistoryClear, QT_TRANSLATE_NOOP("ListMenu", "清空")}});
    return items;
}

CRecordDetailDlg* CCallListDlg::MakeDetail(const ContactRecord& record) {
    return new CCallDetailDlg(record, SkinFile(), this);
}

} // namespace nb
