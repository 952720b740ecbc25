#pragma once
// "上网记录": one line per data connection (its stored rows joined back
// together), with buttons to empty the records and to reload them. Closing
// tells the main window, which then destroys the window.
#include "gui/lists/usage_summary_view.h"
#include "core/platform/window_message.h"
#include "gui/shell/hub_windows.h"
#include "core/store/stored_rows.h"

#include <QCoreApplication>
#include <QDialog>
#include <string>

class QTreeWidget;

namespace nb {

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
    // Button 1031: the table and the list, without asking.
    void Empty();

    QTreeWidget& list() const { return *list_; }
    CUsageSummaryView& usage() const { return *usage_; }
    int lineCount() const { return lines_; }

    void done(int result) override;

private:
    HWND mainWindow_;
    std::string directory_;
    QTreeWidget* list_;
    CUsageSummaryView* usage_;
    int lines_ = 0;
    StoredRowSubscription stored_;
};

} // namespace nb
