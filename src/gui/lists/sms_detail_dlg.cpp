/*
 * Fills the record detail dialog with the fields of one message, all of it in the constructor.
 */
#include "gui/lists/sms_detail_dlg.h"

#include "gui/lists/shown_values.h"

#include "core/store/record_cells.h"

namespace nb {

CSmsDetailDlg::CSmsDetailDlg(const ContactRecord& record, const QString& skinFile, QWidget* parent)
    : CRecordDetailDlg(QStringLiteral("138"), tr("短信历史"), skinFile, parent) {
    AddLine(QStringLiteral("1000"), tr("手机"), record.MobilePhone);
    AddLine(QStringLiteral("1027"), tr("姓名"), ShownName(record), false);
    AddText(QStringLiteral("1001"), tr("内容"), record.Notes);
    // The locale text goes back to std::string, the form in which the other lines pass their
    // values.
    AddLine(QStringLiteral("1008"), tr("时间"), ShownTime(record.SmsTime).toStdString());
}

} // namespace nb
