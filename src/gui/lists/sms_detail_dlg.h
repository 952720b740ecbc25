#pragma once
// One message of a message list: number, name, text and time.
#include "core/store/db_table.h"
#include "gui/lists/record_detail_dlg.h"

#include <QCoreApplication>

namespace nb {

class CSmsDetailDlg final : public CRecordDetailDlg {
    Q_DECLARE_TR_FUNCTIONS(CSmsDetailDlg)

public:
    CSmsDetailDlg(const ContactRecord& record, const QString& skinFile = {}, QWidget* parent = nullptr);
};

} // namespace nb
