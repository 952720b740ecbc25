#pragma once
// The dialled, answered and missed calls: one window class, three kinds.
#include "gui/lists/history_list_dlg.h"

#include <QCoreApplication>

namespace nb {

// The values are the lists' numbers of the main window (and the closing codes).
enum class CallList { Dialled = 3, Answered = 4, Missed = 5 };

class CCallListDlg final : public CHistoryListDlg {
    Q_DECLARE_TR_FUNCTIONS(CCallListDlg)

public:
    CCallListDlg(CallList list, HWND mainWindow, const WindowAnchors& at, const QString& skinFile = {});

protected:
    // "回复短信" only for a call that came in from a number of 11 or 13
    // characters (a mobile number, bare or with its country code): the
    // user made the dialled ones. A withheld caller cannot be called back.
    std::vector<ListMenuItem> MenuFor(const std::string& number) const override;
    CRecordDetailDlg* MakeDetail(const ContactRecord& record) override;

private:
    CallList list_;
};

} // namespace nb
