#pragma once
// What the received and the sent message lists share: the four columns
// (number, name, text, time) and the message detail dialog.
#include "gui/lists/history_list_dlg.h"

#include <QCoreApplication>

namespace nb {

class CSmsListDlg : public CHistoryListDlg {
    Q_DECLARE_TR_FUNCTIONS(CSmsListDlg)

protected:
    CSmsListDlg(const QString& dialogId, const QString& title, const std::string& table, WPARAM closingCode,
                HWND mainWindow, const WindowAnchors& at, const QString& skinFile);

    CRecordDetailDlg* MakeDetail(const ContactRecord& record) override;
};

} // namespace nb
