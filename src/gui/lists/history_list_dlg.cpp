/*
 * Common base of the history windows: a kind supplies ids, headers, table and column numbers,
 * while derived classes supply the row menu and the detail dialog. The list loads its rows through
 * its worker, and later additions reach it through a subscription that is filtered by table and
 * queued to the window's thread. Menu commands either act on the list and the phone book here or
 * are posted to the main window as events.
 */
#include "gui/lists/history_list_dlg.h"

#include "core/messages.h"
#include "gui/lists/add_contact.h"
#include "gui/lists/anchor_placement.h"
#include "gui/lists/modal_run.h"
#include "core/store/record_cells.h"
#include "gui/lists/record_detail_dlg.h"
#include "gui/lists/shown_values.h"
#include "gui/skin/message_box.h"
#include "gui/skin/window_skin.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace nb {
namespace {

// The same width enters the window's initial size: four headers make 520 pixels of columns, to
// which the constructor adds 48.
std::vector<ListColumn> columnsOf(const QStringList& headers) {
    std::vector<ListColumn> columns;
    for (const QString& h : headers) columns.push_back({h, CHistoryListDlg::kColumnWidth});
    return columns;
}

} // namespace

// Members are initialised in the order the class declares them. kind_ comes first because `kind`
// is moved into it and table_ and list_ read it from there. stored_ comes last, so list_ exists
// before a stored row can be reported, and the subscription is the first member to go at
// destruction.
CHistoryListDlg::CHistoryListDlg(HistoryListKind kind, HWND mainWindow, const WindowAnchors& at,
                                 const QString& skinFile)
    : QDialog(nullptr, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      kind_(std::move(kind)),
      mainWindow_(mainWindow),
      skinFile_(skinFile),
      // The program folder, where the process-wide tables were set up.
      table_(ContactsTable.Directory(), kind_.table),
      list_(new CRecordList(columnsOf(kind_.headers), table_, HistoryShape(kind_.cells), this)),
      stored_([this](const std::string& table, const std::string& key) {
          // Later, on the window's thread: the store may be mid-way through its own work.
          if (table == kind_.table)
              QMetaObject::invokeMethod(this, [this, key] { OnRowStored(key); }, Qt::QueuedConnection);
      }) {
    setObjectName(kind_.dialogId);
    setWindowTitle(kind_.title);
    list_->setObjectName(kind_.listId);

    auto* view = new QPushButton(tr("查看"), this);
    view->setObjectName(kind_.viewButtonId);
    // Keeps Enter in the search field from pressing a button, as an auto-default button in a
    // dialog would allow.
    view->setAutoDefault(false);
    auto* quit = new QPushButton(tr("退出"), this);
    quit->setObjectName(QStringLiteral("1"));
    quit->setAutoDefault(false);
    connect(view, &QPushButton::clicked, this, &CHistoryListDlg::ShowDetail);
    connect(quit, &QPushButton::clicked, this, &QDialog::accept);
    connect(list_, &QAbstractItemView::doubleClicked, this, &CHistoryListDlg::ShowDetail);
    connect(list_, &QWidget::customContextMenuRequested, this, &CHistoryListDlg::OnContextMenu);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(view);
    buttons->addStretch(1);
    buttons->addWidget(quit);
    QLineEdit* search =
        MakeSearchField(this, kind_.textColumn < 0 ? SearchedText::NamesAndNumbers : SearchedText::MessagesToo);
    connect(search, &QLineEdit::textChanged, this, [this](const QString& query) {
        // Column 0 is the number, as OnContextMenu reads it, and column 1 is searched beside it. A
        // textColumn of -1 is passed on for lists without message text.
        list_->Search(query, {{1}, {0}, kind_.textColumn});
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(search);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    // Set before the load, so the first rows already appear with the locale's time.
    list_->Rows().SetColumnDisplay(kind_.timeColumn, [](const std::string& t) { return ShownTime(t); });
    // RowsLoaded is virtual and reaches a derived override only after this constructor has
    // finished, so the callback counts on the rows arriving later from the worker.
    list_->Load([this] { RowsLoaded(); });
    if (!skinFile.isEmpty()) ui::ApplyWindowSkin(this, skinFile);
    // Room for every column and the scroll bar.
    resize(static_cast<int>(kind_.headers.size()) * kColumnWidth + 48, 400);
    PlaceAtAnchors(*this, at);
}

void CHistoryListDlg::OnContextMenu(const QPoint& viewportPos) {
    const int row = list_->RowAt(viewportPos);
    if (row < 0) return;
    const std::string number = list_->Cell(row, 0);
    // Stored before MenuFor and the menu run, and kept after the menu closes, so CurrentNumber()
    // still tells which row it was for.
    currentNumber_ = number;
    std::vector<ListMenuItem> items = MenuFor(number);
    // Every list with a number leads to its conversation and the phone book.
    if (!number.empty())
        items.insert(items.end(), {{ui::kSeparatorCommand, ""},
                                   {kHistoryConversation, QT_TRANSLATE_NOOP("ListMenu", "查看对话")},
                                   {kHistoryAddContact, QT_TRANSLATE_NOOP("ListMenu", "添加到电话簿")}});
    // The menu runs its own event loop, in which this window can be closed and destroyed. The
    // guarded pointer is then null and the command is dropped without touching a member.
    QPointer<CHistoryListDlg> alive(this);
    const std::uint32_t command = RunListMenu(items, list_->viewport()->mapToGlobal(viewportPos), runMenu_);
    if (alive) OnCommand(command, row);
}

// The pair holds the number first and the text second. Resending passes both, forwarding leaves
// the number empty so that a recipient can be chosen, and replying leaves the text empty.
void CHistoryListDlg::OnCommand(std::uint32_t command, int row) {
    const std::string number = list_->Cell(row, 0);
    const std::string text = list_->Cell(row, kind_.textColumn);
    switch (command) {
    case kHistoryResend:
        PostEvent(mainWindow_, UM_SMS_RESEND, MessagePair{number, text});
        break;
    case kHistoryForward:
        PostEvent(mainWindow_, UM_SMS_FORWARD, MessagePair{std::string(), text});
        break;
    case kHistoryReply:
        PostEvent(mainWindow_, UM_SMS_REPLY, MessagePair{number, std::string()});
        break;
    case kHistoryCall:
        PostEvent(mainWindow_, UM_HISTORY_CALL, NumberRequest{number});
        break;
    case kHistoryConversation:
        PostEvent(mainWindow_, UM_SHOW_CONVERSATIONS, NumberRequest{number});
        break;
    case kHistoryAddContact:
        AddNumberToContacts(this, number, skinFile_);
        break;
    case kHistoryDelete:
        // Works on the list's selection and not on `row`, so several selected rows go together.
        list_->DeleteSelected();
        break;
    case kHistoryClear:
        // The question names the number of rows in the list, and nothing is deleted unless it is
        // confirmed.
        if (ui::ConfirmDeleteAll(this, windowTitle(), list_->Rows().rowCount())) list_->DeleteAll();
        break;
    // A value that matches no case, such as a command of a derived class, has no effect here.
    default:
        break;
    }
}

// Reached through the queued call set up in the constructor, so it may touch the list directly.
void CHistoryListDlg::OnRowStored(const std::string& key) { list_->ShowStored(key); }

// Takes the first selected row and remembers its key, not its position, because the read happens
// on the worker and rows may be added or removed before the answer comes.
void CHistoryListDlg::ShowDetail() {
    const int row = list_->FirstSelected();
    if (row < 0) return;
    const int key = list_->Rows().Key(row);
    // A row gone from the table meanwhile shows empty fields.
    list_->Run<ContactRecord>([key](CListReader& reader) { return reader.Record(key); },
                              [this, key](std::optional<ContactRecord> record, const StoreError& error) {
                                  // Without a record the error is reported first, and the detail
                                  // still opens on an empty one.
                                  if (!record) ReportStoreFailure(error);
                                  // Called before the dialog is made, so a derived class can act
                                  // on the row while the detail is not yet open.
                                  DetailShown(key);
                                  // The callback is empty because nothing is read back from the
                                  // detail dialog.
                                  RunOwnedDialog(MakeDetail(record.value_or(ContactRecord())),
                                                 [](CRecordDetailDlg&) {});
                              });
}

// The closing code tells the main window which kind of history window has ended. Posting lets this
// call finish before the main window destroys the dialog.
void CHistoryListDlg::done(int result) {
    PostMessage(mainWindow_, UM_HISTORY_CLOSED, kind_.closingCode);
    QDialog::done(result);
}

} // namespace nb
