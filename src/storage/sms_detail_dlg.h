#pragma once
// One message of a message list: number, name, text and time.
#include "storage/db_table.h"
#include "storage/record_detail_dlg.h"

namespace nb {

class CSmsDetailDlg final : public CRecordDetailDlg {
public:
    CSmsDetailDlg(const ContactRecord& record, const QString& skinFile = {}, QWidget* parent = nullptr);
};

} // namespace nb
