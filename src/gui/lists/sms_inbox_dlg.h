#pragma once
// The received messages ("sms_get"): forward, reply, call back, delete,
// clear; after them the records that could not be decoded (sms_quarantine),
// each as "无法解码的短信" with its bytes, until the user deletes them.
// Messages not shown yet stand in bold until their detail is opened.
#include "gui/lists/sms_list_dlg.h"
#include "core/store/sms_quarantine.h"

#include <QCoreApplication>

namespace nb {

class CSmsInboxDlg final : public CSmsListDlg {
    Q_DECLARE_TR_FUNCTIONS(CSmsInboxDlg)

public:
    static constexpr WPARAM kClosingCode = 2;

    CSmsInboxDlg(HWND mainWindow, const WindowAnchors& at, const QString& skinFile = {});

    void ShowDetail() override;

protected:
    std::vector<ListMenuItem> MenuFor(const std::string& number) const override;
    void OnCommand(std::uint32_t command, int row) override;
    void DetailShown(int key) override;
    // Undecodable records follow the messages.
    void RowsLoaded() override;

private:
    // A quarantined record as a stored row would show it.
    static ContactRecord AsRow(const QuarantinedRecord& record);
    // Marks `read` read, then draws the unread rows in bold; on the worker.
    void ShowUnread(std::vector<long long> read = {});

    CSmsQuarantine quarantine_;
};

} // namespace nb
