/*
 * Shows the data connections and their totals while the store is read on another thread. Reload
 * and Empty hand a job to the store's worker through ask(); the result comes back to the window
 * through back_, and the summary view and the list are then refilled together. A change in the
 * connections' table queues a further Reload, so the window follows a running connection. Jobs
 * take their own copy of the directory and leave the widgets alone, which belong to the window's
 * thread.
 */
#include "gui/lists/net_record_dlg.h"

#include "core/dialup/net_record_list.h"
#include "core/dialup/usage_note_table.h"
#include "core/messages.h"
#include "gui/lists/anchor_placement.h"
#include "core/store/net_time_table.h"
#include "core/store/store_error.h"
#include "core/store/store_worker.h"
#include "gui/lists/shown_values.h"
#include "gui/shell/way_back.h"
#include "gui/skin/message_box.h"
#include "gui/skin/window_skin.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace nb {
namespace {

// Room for the totals' widest line and a readable bar for each day.
constexpr int kUsageWidth = 740;

// Without auto-default off, Enter anywhere in the dialog could press one of these buttons, the one
// that empties the records included.
QPushButton* button(const QString& text, const char* id, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(id));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The members are set up in the order of their declaration: directory_ comes before usage_, which
// is given it, and stored_ comes last, when the members its callback leads to are in place.
CNetRecordDlg::CNetRecordDlg(HWND mainWindow, const WindowAnchors& at, const QString& skinFile,
                             std::string directory, UsageViewSetup usage)
    : QDialog(nullptr, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow),
      directory_(std::move(directory)),
      list_(new QTreeWidget(this)),
      usage_(new CUsageSummaryView(directory_, std::move(usage), this)),
      back_(WayBackTo(this)),
      stored_([this](const std::string& table, const std::string&) {
          // A connection's row comes while it runs and as it ends; later, on the window's thread.
          if (table == kNetTimeTableName)
              QMetaObject::invokeMethod(this, &CNetRecordDlg::Reload, Qt::QueuedConnection);
      }) {
    setObjectName(QStringLiteral("209"));
    setWindowTitle(tr("上网记录"));
    list_->setObjectName(QStringLiteral("1093"));
    list_->setAccessibleName(windowTitle());
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAlternatingRowColors(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setHeaderLabels({tr("开始时间"), tr("结束时间"), tr("接收数据量"), tr("发送数据量")});
    list_->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list_->header()->setStretchLastSection(false);

    auto* empty = button(tr("清空记录"), "1031", this);
    auto* reload = button(tr("刷新"), "1032", this);
    auto* quit = button(tr("退出"), "1", this);
    connect(empty, &QPushButton::clicked, this, &CNetRecordDlg::Empty);
    connect(reload, &QPushButton::clicked, this, &CNetRecordDlg::Reload);
    connect(quit, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(empty);
    buttons->addWidget(reload);
    buttons->addStretch(1);
    buttons->addWidget(quit);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(usage_, 3);
    layout->addWidget(list_, 2);
    layout->addLayout(buttons);

    // This only starts the read. The rows arrive through the event loop, after the constructor has
    // finished sizing and placing the window.
    Reload();
    if (!skinFile.isEmpty()) ui::ApplyWindowSkin(this, skinFile);
    // 130 pixels each, widened where the desktop's font needs more for a time.
    list_->ensurePolished();
    // Measured after the skin is applied and the list polished, so the width comes from the font
    // really drawn. Were the text 140 pixels wide, the two time columns would get 160 and the
    // volume columns 130: 580 in all, 628 with the extra 48, and the window would still open at
    // kUsageWidth, 740.
    const int timeWidth = list_->fontMetrics().horizontalAdvance(ShownTime("2000:12:28,23:58:58")) + 20;
    int width = 0;
    for (int c = 0; c < list_->columnCount(); ++c) {
        list_->setColumnWidth(c, c < 2 ? std::max(kColumnWidth, timeWidth) : kColumnWidth);
        width += list_->columnWidth(c);
    }
    // Room for every column and the scroll bar.
    resize(std::max(width + 48, kUsageWidth), 720);
    PlaceAtAnchors(*this, at);
}

// Work runs on the worker and must not touch the window; `this` is used only inside the posted
// part, where `then` runs.
template <class Work, class Then>
void CNetRecordDlg::ask(Work work, Then then) {
    // A count and not a flag, because a queued Reload can start while an earlier read is still
    // out; Loading() turns false when the last one is back.
    ++asking_;
    StoreWorker().Run([back = back_, work = std::move(work), then = std::move(then), this]() mutable {
        back->Post([this, result = work(), then = std::move(then)]() mutable {
            --asking_;
            then(result);
        });
    });
}

namespace {

// The records and the carrier's figures, as the store gave them.
struct StoredUsage {
    Result<std::vector<NetTimeRow>> rows;
    Result<std::vector<CarrierFigure>> figures;
};

} // namespace

void CNetRecordDlg::Reload() {
    ask(
        [directory = directory_] {
            // Records and figures are read in one job, so the view gets both at once and never new
            // rows beside figures still to come.
            Result<std::vector<NetTimeRow>> rows = CNetTimeTable(directory).Rows();
            // A store whose records cannot be read is not asked for the figures.
            Result<std::vector<CarrierFigure>> figures =
                rows ? CUsageNoteTable(directory).CarrierFigures() : Result(std::vector<CarrierFigure>{});
            return StoredUsage{std::move(rows), std::move(figures)};
        },
        [this](StoredUsage& read) {
            // The store's words, and the list stays empty.
            if (!read.rows) {
                StoreCode(read.rows.failure(), OnStoreFailure::Return);
                usage_->Show({}, {});
                showRows({});
                return;
            }
            usage_->Show(read.rows.value(), ValueOrReported(std::move(read.figures)));
            showRows(read.rows.value());
        });
}

// Refills the list from the stored rows, joined into one line per connection. The selection is
// kept by position, not by record: with row 4 current and only 3 lines left, nothing is selected
// again.
void CNetRecordDlg::showRows(const std::vector<NetTimeRow>& rows) {
    // A session's row is rewritten every few seconds: the user's place in the list stays.
    const int current = list_->currentIndex().isValid() ? list_->currentIndex().row() : -1;
    // Both places are read before clear(), which drops the current item and the scroll range.
    const int scrolled = list_->verticalScrollBar()->value();
    list_->clear();
    lines_ = 0;
    for (const NetRecordLine& line : JoinNetRecords(rows)) {
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, ShownTime(line.start));
        item->setText(1, ShownTime(line.end));
        item->setText(2, ShownVolume(line.received));
        item->setText(3, ShownVolume(line.sent));
        // The exact count stays at hand.
        item->setToolTip(2, QString::fromStdString(GroupDigits(line.received)));
        item->setToolTip(3, QString::fromStdString(GroupDigits(line.sent)));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        ++lines_;
    }
    if (current >= 0 && current < lines_) list_->setCurrentItem(list_->topLevelItem(current));
    list_->verticalScrollBar()->setValue(scrolled);
}

// The question names the count of joined lines shown, while Clear() works on the stored rows
// behind them. The window is emptied only after the store has agreed.
void CNetRecordDlg::Empty() {
    if (!ui::ConfirmDeleteAll(this, windowTitle(), lines_)) return;
    ask([directory = directory_] { return CNetTimeTable(directory).Clear(); },
        [this](const Result<bool>& cleared) {
            // Refused, the records are still there and still shown.
            if (!cleared) {
                StoreCode(cleared.failure(), OnStoreFailure::Return);
                return;
            }
            usage_->Show({}, {});
            showRows({});
        });
}

void CNetRecordDlg::done(int result) {
    // Posted, not sent: the main window destroys this window on that message, so it must be
    // handled after QDialog::done has returned.
    PostMessage(mainWindow_, UM_HISTORY_CLOSED, kClosingCode);
    QDialog::done(result);
}

} // namespace nb
