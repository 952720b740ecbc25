#pragma once
// A history window beside the main window: the rows of one history table,
// each with a detail dialog, and a context menu to reply, forward, resend,
// call back, delete or clear. The call lists and the two message lists are
// kinds of it. Read when opened, on the list's worker; closing tells the main window, which
// then destroys the window.
#include "core/platform/window_message.h"
#include "gui/lists/anchor_placement.h"
#include "gui/lists/list_menu.h"
#include "core/store/message_pair.h"
#include "gui/lists/record_list.h"
#include "core/store/stored_rows.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPoint>
#include <string>
#include <vector>

namespace nb {

class CRecordDetailDlg;

enum HistoryCommand : std::uint32_t {
    kHistoryResend = 32806,
    kHistoryForward = 32807,
    kHistoryReply = 32808,
    kHistoryCall = 32809,
    kHistoryDelete = 32810,
    kHistoryClear = 32811,
    kHistoryConversation = 32812,
    kHistoryAddContact = 32813,
};

struct HistoryListKind {
    QString dialogId;
    QString title;
    QString listId;
    QString viewButtonId;
    std::string table;
    WPARAM closingCode;  // wParam of UM_HISTORY_CLOSED
    QStringList headers;
    int textColumn;      // the message text's column; -1 when rows have none
    int timeColumn;      // shown in the locale's form
    CellsOf cells;
};

class CHistoryListDlg : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(CHistoryListDlg)

public:
    static constexpr int kColumnWidth = 130;

    void SetMenuRunner(MenuRunner runner) { runMenu_ = std::move(runner); }

    CRecordList& List() { return *list_; }
    CDbTable& Table() { return table_; }
    // The number of the row the last menu was for.
    const std::string& CurrentNumber() const { return currentNumber_; }

    // A right click at a point of the list's viewport; no row there, no menu.
    void OnContextMenu(const QPoint& viewportPos);
    // "查看" and a double click: the first selected row's detail.
    virtual void ShowDetail();

    void done(int result) override;

protected:
    CHistoryListDlg(HistoryListKind kind, HWND mainWindow, const WindowAnchors& at, const QString& skinFile);

    const QString& SkinFile() const { return skinFile_; }
    HWND MainWindow() const { return mainWindow_; }
    // Every row of the table is in the list.
    virtual void RowsLoaded() {}
    // The detail of the row with this key is about to be shown.
    virtual void DetailShown(int) {}
    // The menu for a row whose number is `number`.
    virtual std::vector<ListMenuItem> MenuFor(const std::string& number) const = 0;
    virtual CRecordDetailDlg* MakeDetail(const ContactRecord& record) = 0;
    // A command of the context menu on `row`.
    virtual void OnCommand(std::uint32_t command, int row);

private:
    void OnRowStored(const std::string& key);

    HistoryListKind kind_;
    HWND mainWindow_;
    QString skinFile_;
    CDbTable table_;
    CRecordList* list_;
    std::string currentNumber_;
    MenuRunner runMenu_;
    StoredRowSubscription stored_;
};

} // namespace nb
