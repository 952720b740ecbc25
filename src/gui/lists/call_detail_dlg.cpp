#include "gui/lists/call_detail_dlg.h"

#include "core/store/record_cells.h"
#include "gui/lists/shown_values.h"

namespace nb {

CCallDetailDlg::CCallDetailDlg(const ContactRecord& record, const QString& skinFile, QWidget* parent)
    : CRecordDetailDlg(QStringLiteral("140"), tr("通话历史"), skinFile, parent) {
    AddLine(QStringLiteral("1000"), tr("号码"), record.MobilePhone);
    AddLine(QStringLiteral("1008"), tr("时间"), ShownTime(record.SmsTime).toStdString());
    AddLine(QStringLiteral("1027"), tr("姓名"), ShownName(record), false);
    AddLine(QStringLiteral("1009"), tr("通话时长"), record.Notes);
}

} // namespace nb
