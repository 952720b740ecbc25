/*
 * Fills the shared detail dialog with one call's number, time and name, in that order; the name
 * comes from ShownName, not straight from a field.
 */
#include "storage/call_detail_dlg.h"

#include "storage/record_cells.h"

namespace nb {

CCallDetailDlg::CCallDetailDlg(const ContactRecord& record, const QString& skinFile, QWidget* parent)
    : CRecordDetailDlg(QStringLiteral("140"), tr("通话历史"), skinFile, parent) {
    AddLine(QStringLiteral("1000"), tr("号码"), record.MobilePhone);
    AddLine(QStringLiteral("1008"), tr("时间"), record.SmsTime);
    AddLine(QStringLiteral("1027"), tr("姓名"), ShownName(record), false);
}

} // namespace nb
