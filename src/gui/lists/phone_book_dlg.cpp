/*
 * Runs the phone book window: buttons, menus, header clicks and the search field end in methods
 * that work on one CRecordList. Store work goes through list_->Run, which takes a job for the
 * list's worker and a second function that gets the result and may touch the window. Entries are
 * followed by their key, as row numbers can change while a job or a dialog runs. Dialogs and menus
 * run their own event loop, in which the main window may destroy this one, so a guard or a false
 * result is checked before members are used again. Numbers to call or write to are posted to the
 * main window.
 */
#include "gui/lists/phone_book_dlg.h"

#include "core/messages.h"
#include "gui/lists/anchor_placement.h"
#include "core/store/contact_cards.h"
#include "gui/lists/contact_dlg.h"
#include "gui/lists/import_preview_dlg.h"
#include "gui/lists/modal_run.h"
#include "core/store/number_split.h"
#include "core/store/record_cells.h"
#include "gui/skin/message_box.h"
#include "gui/skin/window_skin.h"

#include <QFile>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace nb {
namespace {

// Positions in bookColumns() of the three columns that hold phone numbers; column 4 between them
// is the e-mail address. Moving a column there means changing these too, as Dial, SendMessage and
// ApplySearch rely on them.
enum BookColumn { kMobileColumn = 2, kHomeColumn = 3, kWorkColumn = 5 };

// Built at the first call and not at program start, because tr() needs the translator installed to
// give translated titles. The titles then keep the language of that first call.
const std::vector<ListColumn>& bookColumns() {
    static const std::vector<ListColumn> columns = {
        {CPhoneBookDlg::tr("姓"), 40},         {CPhoneBookDlg::tr("名"), 60},
        {CPhoneBookDlg::tr("手机号码"), 120},  {CPhoneBookDlg::tr("家庭电话"), 90},
        {CPhoneBookDlg::tr("E_mail地址"), 200}, {CPhoneBookDlg::tr("工作电话"), 120},
        {CPhoneBookDlg::tr("地址"), 240},      {CPhoneBookDlg::tr("邮政编码"), 90},
    };
    return columns;
}

// Only marked for translation here, since this table is built before main() runs; RunListMenu
// looks the texts up each time the menu opens.
const std::vector<ListMenuItem> kContextMenu = {
    {kBookSendSms, QT_TRANSLATE_NOOP("ListMenu", "发送短信")},
    {kBookDial, QT_TRANSLATE_NOOP("ListMenu", "拨打电话")},
    {ui::kSeparatorCommand, ""},
    {kBookDelete, QT_TRANSLATE_NOOP("ListMenu", "删除记录")},
    {kBookDeleteAll, QT_TRANSLATE_NOOP("ListMenu", "删除所有记录")},
    {kBookEdit, QT_TRANSLATE_NOOP("ListMenu", "编辑记录")},
    {kBookAdd, QT_TRANSLATE_NOOP("ListMenu", "添加记录")},
    {ui::kSeparatorCommand, ""},
    {kBookReload, QT_TRANSLATE_NOOP("ListMenu", "刷新")},
};

const std::vector<ListMenuItem> kExportMenu = {
    {kBookExport, QT_TRANSLATE_NOOP("ListMenu", "导出记录为文本文件")},
    {kBookExportVCard, QT_TRANSLATE_NOOP("ListMenu", "导出为 vCard 文件")},
    {kBookExportCsv, QT_TRANSLATE_NOOP("ListMenu", "导出为 CSV 文件")},
};

// The working directory is the program's own hidden folder: an exported
// book goes where the user keeps files, and an import is looked for there.
QFileDialog* fileDialog(QWidget* parent, const QString& title) {
    auto* dialog = new QFileDialog(parent, title);
    dialog->setDirectory(QDir::homePath());
    return dialog;
}

// Gives an empty path when the user cancels or when the parent window, and the dialog with it, is
// destroyed meanwhile. RunOwnedDialog deletes the dialog, so the path is copied out while it still
// exists.
QString askCardFile(QWidget* parent, bool save, const QString& filter) {
    auto* dialog = fileDialog(parent, save ? CPhoneBookDlg::tr("导出电话簿") : CPhoneBookDlg::tr("导入联系人"));
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setNameFilters({filter, QStringLiteral("All File(*.*)")});
    QString path;
    RunOwnedDialog(dialog, [&](QFileDialog& d) { path = d.selectedFiles().value(0); });
    return path;
}

// None gives an empty text; Import tests for it before asking for words.
QString fileErrorText(CardFileError error) {
    switch (error) {
    case CardFileError::TooBig: return CPhoneBookDlg::tr("文件太大，不是电话簿文件，没有导入任何内容。");
    case CardFileError::Binary: return CPhoneBookDlg::tr("这不是文本文件，没有导入任何内容。");
    case CardFileError::NotUtf8: return CPhoneBookDlg::tr("无法识别文件的编码（请使用 UTF-8），没有导入任何内容。");
    case CardFileError::NoHeader:
        return CPhoneBookDlg::tr("CSV 文件的第一行没有可识别的字段名，没有导入任何内容。");
    case CardFileError::Empty: return CPhoneBookDlg::tr("文件中没有联系人。");
    case CardFileError::None: break;
    }
    return {};
}

QString askExportFile(QWidget* parent) {
    auto* dialog = fileDialog(parent, CPhoneBookDlg::tr("导出记录为文本文件"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters({QStringLiteral("Text File(*.txt)"), QStringLiteral("All File(*.*)")});
    // A name typed without a suffix gets this one: "book" is saved as "book.txt".
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    QString path;
    RunOwnedDialog(dialog, [&](QFileDialog& d) { path = d.selectedFiles().value(0); });
    return path;
}

} // namespace

// The order matters near the end: Reload() also applies the search, so list_ and search_ must both
// exist before it is called.
CPhoneBookDlg::CPhoneBookDlg(HWND mainWindow, const WindowAnchors& at, const QString& skinFile, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow),
      skinFile_(skinFile),
      list_(new CRecordList(bookColumns(), ContactsTable, PhoneBookShape(), this)) {
    setObjectName(QStringLiteral("139"));
    setWindowTitle(tr("电话簿"));
    list_->setObjectName(QStringLiteral("1035"));
    // No column is marked until a sort has really been done; Sort turns the indicator on.
    list_->horizontalHeader()->setSortIndicatorShown(false);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // Makes a button, puts it next in the row and ties it to a method without arguments. The order
    // of the calls below is the order on screen; the export button alone is kept, because its menu
    // opens beneath it.
    const auto button = [&](const QString& id, const QString& text, void (CPhoneBookDlg::*action)()) {
        QPushButton* b = AddButton(id, text);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, action);
        return b;
    };
    button(QStringLiteral("1034"), tr("添加(&S)"), &CPhoneBookDlg::Add);
    button(QStringLiteral("1036"), tr("删除(&D)"), &CPhoneBookDlg::DeleteSelected);
    button(QStringLiteral("1050"), tr("修改(&E)"), &CPhoneBookDlg::Edit);
    button(QStringLiteral("1031"), tr("刷新(&R)"), &CPhoneBookDlg::Reload);
    button(QStringLiteral("import"), tr("导入(&I)"), &CPhoneBookDlg::Import);
    exportButton_ = button(QStringLiteral("1032"), tr("导出"), &CPhoneBookDlg::OnExportButton);
    buttons->addStretch(1);
    // Closing goes by reject(), which ends in done(), so the main window is told here just as with
    // the title bar's close button.
    button(QStringLiteral("1033"), tr("关闭"), &CPhoneBookDlg::reject);

    search_ = MakeSearchField(this, SearchedText::NamesAndNumbers);
    connect(search_, &QLineEdit::textChanged, this, &CPhoneBookDlg::ApplySearch);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(search_);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    connect(list_, &QWidget::customContextMenuRequested, this, &CPhoneBookDlg::OnContextMenu);
    connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this, &CPhoneBookDlg::Sort);
    // A double click edits the entry, as the list's readers expect.
    connect(list_, &QAbstractItemView::doubleClicked, this, &CPhoneBookDlg::Edit);

    if (!skinFile.isEmpty()) ui::ApplyWindowSkin(this, skinFile);
    Reload();
    resize(1000, 460);
    PlaceAtAnchors(*this, at);
}

QPushButton* CPhoneBookDlg::AddButton(const QString& id, const QString& text) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(id);
    button->setAutoDefault(false);
    return button;
}

// A menu closed without a choice gives 0, which matches no command and falls through to the
// default.
void CPhoneBookDlg::OnCommand(std::uint32_t command) {
    switch (command) {
    case kBookSendSms: SendMessage(); break;
    case kBookDial: Dial(); break;
    case kBookDelete: DeleteSelected(); break;
    case kBookDeleteAll: DeleteAll(); break;
    case kBookEdit: Edit(); break;
    case kBookAdd: Add(); break;
    case kBookReload: Reload(); break;
    case kBookExport: Export(); break;
    case kBookExportVCard: ExportCards(true); break;
    case kBookExportCsv: ExportCards(false); break;
    default: break;
    }
}

// The point is kept as a screen position before the menu opens, because Dial later needs the cell
// that was clicked.
void CPhoneBookDlg::OnContextMenu(const QPoint& viewportPos) {
    menuPoint_ = list_->viewport()->mapToGlobal(viewportPos);
    QPointer<CPhoneBookDlg> alive(this);
    const std::uint32_t command = RunListMenu(kContextMenu, menuPoint_, runMenu_);
    // The menu may outlive the window; OnCommand would then run on a destroyed object.
    if (alive) OnCommand(command);
}

void CPhoneBookDlg::OnExportButton() {
    // The lower left corner of the button, in screen coordinates, so the menu drops down from it.
    const QPoint below = exportButton_->mapToGlobal(QPoint(0, exportButton_->height()));
    QPointer<CPhoneBookDlg> alive(this);
    const std::uint32_t command = RunListMenu(kExportMenu, below, runMenu_);
    if (alive) OnCommand(command);
}

// The record is overwritten only when the user accepts. False means cancelled or that this window
// is gone as well, so callers return at once and touch no member.
bool CPhoneBookDlg::RunContactDialog(ContactRecord& record) {
    auto* dialog = new CContactDlg(skinFile_, this);
    dialog->Fill(record);
    return RunOwnedDialog(dialog, [&](CContactDlg& d) { record = d.Record(); });
}

void CPhoneBookDlg::Add() { AddContact({}); }

// A contact the store refused (a full disk, a locked file) comes back in its
// form after the store's words, so what was typed is not lost.
void CPhoneBookDlg::AddContact(ContactRecord record) {
    if (!RunContactDialog(record)) return;
    // The job and the function after it each hold their own copy of the record: the job runs on
    // another thread, and the second copy fills the form again if need be.
    list_->Run<Result<std::string>>(
        [table = ContactsTable, record](CListReader&) mutable { return table.Add(record); },
        [this, record](std::optional<Result<std::string>> added, const StoreError& error) {
            const int result = added ? StoreCode(*added, 1) : StoreCode(error, OnStoreFailure::Return);
            if (result == 1) {
                // The row is added without reading the book again, so its cells are made here from
                // the record, by the same function Store uses.
                list_->Rows().AppendRow(KeyOf(added->value()), EditedContactCells(record), true);
                return;
            }
            if (result == -1) ui::MessageBox(this, tr("该记录未能正确添加！"));
            AddContact(record);
        });
}

// The form is filled from the store and not from the row's cells, so it starts from the entry as
// it stands now. The row number is exchanged for the key before the job starts, since the row may
// have moved when the answer comes.
void CPhoneBookDlg::Edit() {
    const int row = list_->FirstSelected();
    if (row < 0) return;
    const int key = list_->Rows().Key(row);
    list_->Run<Result<std::optional<ContactRecord>>>(
        [table = ContactsTable, key](CListReader&) mutable { return table.Get(KeyText(key)); },
        [this, key](std::optional<Result<std::optional<ContactRecord>>> found, const StoreError& error) {
            if (!found) StoreCode(error, OnStoreFailure::Return);
            // An answer without a record means the entry was deleted after the list was loaded.
            if (!found || StoreCode(*found, 1) != 1 || !found->value()) {
                ui::MessageBox(this, tr("该记录已经不存在了！"));
                return;
            }
            ContactRecord record = *found->value();
            if (RunContactDialog(record)) Store(key, record);
        });
}

// There are three outcomes: a failed update brings the form back with the edit, an update that
// found no entry tells the user so, and a good one refreshes the row.
void CPhoneBookDlg::Store(int key, const ContactRecord& record) {
    // The entry may have been deleted while the dialog was open; the row
    // shows the new texts only when they were stored.
    list_->Run<Result<bool>>(
        [table = ContactsTable, record](CListReader&) mutable { return table.Update(record); },
        [this, key, record](std::optional<Result<bool>> updated, const StoreError& error) {
            const bool stored = updated ? StoreCode(*updated, 1) == 1 : StoreCode(error, OnStoreFailure::Return) == 1;
            if (!stored) {
                // The store said why; the edit comes back in its form.
                ContactRecord again = record;
                if (RunContactDialog(again)) Store(key, again);
                return;
            }
            if (!updated->value()) {
                ui::MessageBox(this, tr("该记录已经不存在了！"));
                return;
            }
            // The row is looked up anew by key, as a reload, sort or deletion may have come
            // between; with no such row there is nothing to repaint and the store is already
            // right.
            const int row = list_->Rows().RowOfKey(key);
            if (row >= 0) list_->Rows().SetCells(row, EditedContactCells(record));
        });
}

void CPhoneBookDlg::DeleteSelected() { list_->DeleteSelected(); }

void CPhoneBookDlg::DeleteAll() {
    if (ui::ConfirmDeleteAll(this, windowTitle(), list_->Rows().rowCount())) list_->DeleteAll();
}

// The search is applied again after each load, so the list keeps matching the text still standing
// in the field.
void CPhoneBookDlg::Reload() {
    list_->Load();
    ApplySearch();
}

void CPhoneBookDlg::ApplySearch() {
    // Columns 0 and 1, the two parts of the name, are searched as names; columns 2, 3 and 5 as
    // numbers.
    list_->Search(search_->text(), {{0, 1}, {kMobileColumn, kHomeColumn, kWorkColumn}, -1});
}

// Works on the first selected row and on its mobile number alone; an entry without one is passed
// over silently, even if it has a home or work number.
void CPhoneBookDlg::SendMessage() {
    const int row = list_->FirstSelected();
    if (row < 0) return;
    std::string mobile = list_->Cell(row, kMobileColumn);
    if (mobile.empty()) return;
    PostEvent(mainWindow_, UM_BOOK_SMS, NumberRequest{std::move(mobile)});
}

// Dials the number in the cell under the last context menu, not that of the selected row: a right
// click on the work number calls work. A click on a name, an address or an empty cell does
// nothing.
void CPhoneBookDlg::Dial() {
    const QPoint at = list_->viewport()->mapFromGlobal(menuPoint_);
    const int row = list_->RowAt(at);
    const int column = list_->ColumnAt(at);
    if (row < 0 || (column != kMobileColumn && column != kHomeColumn && column != kWorkColumn)) return;
    const std::string text = list_->Cell(row, column);
    if (text.empty()) return;
    // An extension stored with the number is split off here, because the call request carries the
    // two apart.
    NumberAndExtension split = SplitExtension(text);
    PostEvent(mainWindow_, UM_CALL_TO, CallRequest{std::move(split.number), std::move(split.extension)});
}

// Each click sorts upwards; a second click on the same header does not turn the order round. The
// indicator is set in the function called after the sort, guarded because the list may be gone by
// then.
void CPhoneBookDlg::Sort(int column) {
    if (column < 0 || column >= kPhoneBookColumns) return;
    // A row shows its address as loaded; it sorts by it as edited.
    QPointer<CRecordList> list(list_);
    list_->Sort(column, &EditedContactCells, [list, column] {
        if (!list) return;
        list->horizontalHeader()->setSortIndicatorShown(true);
        list->horizontalHeader()->setSortIndicator(column, Qt::AscendingOrder);
    });
}

// The list reports the outcome through the callback, which may outlive the window and so holds a
// guard in place of `this`. A result of 1 is success and stays silent.
void CPhoneBookDlg::ExportTo(CRecordList::ExportForm form, const QString& path) {
    QPointer<CPhoneBookDlg> alive(this);
    list_->Export(form, QFile::encodeName(path).toStdString(), [alive](int written) {
        if (alive && written != 1) ui::MessageBox(alive, tr("地址簿的导出文件创建失败，本次操作无效！"));
    });
}

void CPhoneBookDlg::Export() {
    QPointer<CPhoneBookDlg> alive(this);
    const QString path = chooseFile_ ? chooseFile_(this) : askExportFile(this);
    // The guard is tested first, since the chooser runs an event loop in which the window may go
    // away.
    if (!alive || path.isEmpty()) return;
    ExportTo(CRecordList::ExportForm::Text, path);
}

void CPhoneBookDlg::ExportCards(bool vcard) {
    QPointer<CPhoneBookDlg> alive(this);
    const QString filter = vcard ? QStringLiteral("vCard(*.vcf)") : QStringLiteral("CSV(*.csv)");
    QString path = chooseCardFile_ ? chooseCardFile_(this, true, filter) : askCardFile(this, true, filter);
    if (!alive || path.isEmpty()) return;
    const QString suffix = vcard ? QStringLiteral(".vcf") : QStringLiteral(".csv");
    if (!path.contains(QLatin1Char('.'))) path += suffix;
    ExportTo(vcard ? CRecordList::ExportForm::VCard : CRecordList::ExportForm::Csv, path);
}

// Import goes in four steps: choose and read the file, compare it with the book on the worker,
// show the preview, write. A failure or a cancel at any of the first three leaves the book as it
// was.
void CPhoneBookDlg::Import() {
    QPointer<CPhoneBookDlg> alive(this);
    const QString filter = QStringLiteral("vCard, CSV(*.vcf *.vcard *.csv)");
    const QString path = chooseCardFile_ ? chooseCardFile_(this, false, filter) : askCardFile(this, false, filter);
    if (!alive || path.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ui::MessageBox(this, tr("无法读取这个文件，没有导入任何内容。"));
        return;
    }
    // One byte past the limit is enough to know the file is too big.
    const QByteArray bytes = file.read(static_cast<qint64>(kMaxCardFileBytes) + 1);
    // The view points into `bytes` without copying, so `bytes` has to live until the reading is
    // done.
    const CardFile read = ReadContactFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (read.error != CardFileError::None) {
        ui::MessageBox(this, fileErrorText(read.error), QMessageBox::Warning);
        return;
    }
    // The book is read and met with the file's contacts on the list's worker.
    list_->Run<ImportPlan>(
        [contacts = read.contacts](CListReader& reader) {
            std::vector<ContactRecord> book;
            reader.Visit(true, [&](const ContactRecord& r) { book.push_back(r); });
            return PlanImport(book, contacts);
        },
        [this, refused = read.refused](std::optional<ImportPlan> plan, const StoreError& error) {
            if (!plan) return ReportStoreFailure(error);
            auto* preview = new CImportPreviewDlg(*plan, refused, skinFile_, this);
            bool merge = true;
            // The choice is taken out while the preview still exists. The plan is moved only
            // afterwards, as the preview is built from it.
            if (!RunOwnedDialog(preview, [&](CImportPreviewDlg& d) { merge = d.MergeMatches(); })) return;
            WriteImport(std::move(*plan), merge);
        });
}

// New contacts are added in either case; matching entries are rewritten only with `merge`, and are
// otherwise left untouched.
void CPhoneBookDlg::WriteImport(ImportPlan plan, bool merge) {
    list_->Run<int>(
        [table = ContactsTable, plan = std::move(plan), merge](CListReader&) mutable {
            std::string key;
            for (const ContactRecord& c : plan.fresh) table.AddRecord(c, key);
            if (merge)
                for (const ImportPlan::Match& m : plan.matches) table.UpdateRecord(Merged(m.existing, m.read));
            return 1;
        },
        [this](std::optional<int>, const StoreError&) { Reload(); });
}

void CPhoneBookDlg::done(int result) {
    // Posted so that it is handled after QDialog::done has returned; the main window answers it by
    // destroying this window.
    PostMessage(mainWindow_, UM_BOOK_CLOSED);
    QDialog::done(result);
}

} // namespace nb
