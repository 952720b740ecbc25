#pragma once
// The sent messages ("sms_send"): resend, forward, reply, call back, delete,
// clear.
#include "gui/lists/sms_list_dlg.h"

#include <QCoreApplication>

namespace nb {

class CSmsOutboxDlg final : public CSmsListDlg {
    Q_DECLARE_TR_FUNCTIONS(CSmsOutboxDlg)

public:
    static constexpr WPARAM kClosingCode = 1;

    CSmsOutboxDlg(HWND mainWindow, const WindowAnchors& at, const QString& skinFile = {});

protected:
    std::vector<ListMenuItem> MenuFor(const std::string& number) const override;
};

} // namespace nb
