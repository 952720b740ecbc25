#pragma once
// The phone book: a tool window beside the main window listing the entries
// of "Contacts", with add, edit, delete, reload, column sort, export to a
// text file, and hand-over of an entry's number to the message or dial page
// through the main window.
#include "core/platform/window_message.h"
#include "gui/lists/anchor_placement.h"
#include "gui/lists/list_menu.h"
#include "core/store/contact_cards.h"
#include "gui/lists/record_list.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPoint>
#include <functional>
#include <string>

class QLineEdit;
class QPushButton;

namespace nb {

enum PhoneBookCommand : std::uint32_t {
    kBookSendSms = 32779,
    kBookDial = 32780,
    kBookDelete = 32781,
    kBookEdit = 32782,
    kBookDeleteAll = 32783,
    kBookAdd = 32784,
    kBookReload = 32785,
    kBookExport = 32794,
    kBookExportVCard = 32795,
    kBookExportCsv = 32796,
};

class CPhoneBookDlg final : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(CPhoneBookDlg)

public:
    // Asks for the export file's name; empty for cancelled.
    using FileChooser = std::function<QString(QWidget* parent)>;
    // Asks for a vCard or CSV file to read (save false) or write; empty
    // for cancelled.
    using CardFileChooser = std::function<QString(QWidget* parent, bool save, const QString& filter)>;

    // at: the main window's anchors (see PlaceAtAnchors); `skinFile` the
    // secondary skin, empty for the plain look.
    CPhoneBookDlg(HWND mainWindow, const WindowAnchors& at, const QString& skinFile = {}, QWidget* parent = nullptr);

    void SetMenuRunner(MenuRunner runner) { runMenu_ = std::move(runner); }
    void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    void SetCardFileChooser(CardFileChooser chooser) { chooseCardFile_ = std::move(chooser); }

    CRecordList& List() { return *list_; }

    // Commands of the window, by their menu ids.
    void OnCommand(std::uint32_t command);
    void Add();
    void Edit();
    void DeleteSelected();
    void DeleteAll();
    void Reload();
    void SendMessage();
    void Dial();
    void Sort(int column);
    void Export();
    // The whole book as vCard 3.0 or CSV.
    void ExportCards(bool vcard);
    // "导入": a vCard or CSV file, shown in a preview and written only once
    // the user confirms it.
    void Import();
    // A right click at a point of the list's viewport.
    void OnContextMenu(const QPoint& viewportPos);
    void OnExportButton();

    // Closing tells the main window, which then destroys the window.
    void done(int result) override;

private:
    QPushButton* AddButton(const QString& id, const QString& text);
    bool RunContactDialog(ContactRecord& record);
    void AddContact(ContactRecord record);
    // Stores what the user confirmed of an import, then reads the book anew.
    void WriteImport(ImportPlan plan, bool merge);
    // Writes an edited entry on the list's worker, then shows it in its row.
    void Store(int key, const ContactRecord& record);
    void ExportTo(CRecordList::ExportForm form, const QString& path);
    // The rows the search field's text finds; all for none.
    void ApplySearch();

    HWND mainWindow_;
    QString skinFile_;
    CRecordList* list_;
    QPushButton* exportButton_;
    QLineEdit* search_;
    QPoint menuPoint_;  // screen position of the last context menu
    MenuRunner runMenu_;
    FileChooser chooseFile_;
    CardFileChooser chooseCardFile_;
};

} // namespace nb
