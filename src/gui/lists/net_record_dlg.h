#pragma once
// "上网记录": one line per data connection (its stored rows joined back
// together), with buttons to empty the records and to reload them. The
// store is read and emptied on its worker; the window shows the rows when
// they come, or tells what the store said. Closing tells the main window,
// which then destroys the window.
#include "gui/lists/usage_summary_view.h"
#include "core/platform/window_message.h"
#include "gui/shell/hub_windows.h"
#include "core/store/stored_rows.h"

#include <QCoreApplication>
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

class QTreeWidget;

namespace nb {

class WayBack;

class CNetRecordDlg final : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(CNetRecordDlg)

public:
    static constexpr int kColumnWidth = 130;  // the least width of a column
    static constexpr WPARAM kClosingCode = 6;

    // `directory` holds db1.mdb; `skinFile` is the secondary skin file.
    CNetRecordDlg(HWND mainWindow, const WindowAnchors& at, const QString& skinFile = {},
                  std::string directory = ".", UsageViewSetup usage = {});

    // Button 1032.
    void Reload();
    // Button 1031: the table and the list, once the user agrees.
    void Empty();
    // A read or the emptying is still on the store's worker.
    bool Loading() const { return asking_ > 0; }

    QTreeWidget& list() const { return *list_; }
    CUsageSummaryView& usage() const { return *usage_; }
    int lineCount() const { return lines_; }

    void done(int result) override;

private:
    // `work` on the store's worker, `then` with its result here.
    template <class Work, class Then>
    void ask(Work work, Then then);
    void showRows(const std::vector<NetTimeRow>& rows);

    HWND mainWindow_;
    std::string directory_;
    QTreeWidget* list_;
    CUsageSummaryView* usage_;
    int lines_ = 0;
    int asking_ = 0;
    std::shared_ptr<WayBack> back_;
    StoredRowSubscription stored_;
};

} // namespace nb
