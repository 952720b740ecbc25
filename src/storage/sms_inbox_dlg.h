#pragma once
// The received messages ("sms_get"): forward, reply, call back, delete, clear.
#include "storage/sms_list_dlg.h"

#include <QCoreApplication>

namespace nb {

class CSmsInboxDlg final : public CSmsListDlg {
    Q_DECLARE_TR_FUNCTIONS(CSmsInboxDlg)

public:
    static constexpr WPARAM kClosingCode = 2;

    CSmsInboxDlg(HWND mainWindow, QPoint a, QPoint b, const QString& skinFile = {});

protected:
    std::vector<ListMenuItem> MenuFor(const std::string& number) const override;
};

} // namespace nb
