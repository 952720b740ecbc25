/*
 * Sets the history list up for messages: the constructor passes the base its columns, control ids
 * and cell function, and MakeDetail supplies the dialog for one record.
 */
#include "gui/lists/sms_list_dlg.h"

#include "core/store/record_cells.h"
#include "gui/lists/sms_detail_dlg.h"

namespace nb {

CSmsListDlg::CSmsListDlg(const QString& dialogId, const QString& title, const std::string& table,
                         WPARAM closingCode, HWND mainWindow, const WindowAnchors& at, const QString& skinFile)
    : CHistoryListDlg({dialogId, title, QStringLiteral("1035"), QStringLiteral("1031"), table, closingCode,
                       {tr("电话号码"), tr("姓名"), tr("短信内容"),
                        tr("时间")},
                       2, 3, &SmsRowCells},
                      mainWindow, at, skinFile) {}

// The new dialog gets this window as its parent and shares its skin.
CRecordDetailDlg* CSmsListDlg::MakeDetail(const ContactRecord& record) {
    return new CSmsDetailDlg(record, SkinFile(), this);
}

} // namespace nb
