#pragma once
// One call of a call list: number, time and the name stored with it.
#include "core/store/db_table.h"
#include "gui/lists/record_detail_dlg.h"

#include <QCoreApplication>

namespace nb {

class CCallDetailDlg final : public CRecordDetailDlg {
    Q_DECLARE_TR_FUNCTIONS(CCallDetailDlg)

public:
    CCallDetailDlg(const ContactRecord& record, const QString& skinFile = {}, QWidget* parent = nullptr);
};

} // namespace nb
