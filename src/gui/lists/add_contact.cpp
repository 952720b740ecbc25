#include "gui/lists/add_contact.h"

#include "gui/lists/contact_dlg.h"
#include "core/store/db_table.h"
#include "gui/lists/modal_run.h"
#include "core/store/number_key.h"
#include "core/store/store_error.h"
#include "core/store/store_worker.h"
#include "gui/shell/way_back.h"
#include "gui/skin/message_box.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace nb {
namespace {

void askAndStore(QWidget* parent, ContactRecord record, const QString& skinFile, std::function<void()> added) {
    QPointer<QWidget> alive(parent);
    auto* dialog = new CContactDlg(skinFile, parent);
    dialog->Fill(record);
    if (!RunOwnedDialog(dialog, [&](CContactDlg& d) { record = d.Record(); }) || (parent && !alive)) return;
    QObject* answerTo = parent ? static_cast<QObject*>(parent) : QCoreApplication::instance();
    StoreWorker().Run([back = WayBackTo(answerTo), table = ContactsTable, record, skinFile, added, parent]() mutable {
        Result<std::string> stored = table.Add(record);
        // Runs only while the window that asked is there.
        back->Post([stored = std::move(stored), record, skinFile, added, parent] {
            const int result = StoreCode(stored, 1);
            if (result == 1) {
                if (added) added();
                return;
            }
            if (result == -1)
                ui::MessageBox(parent, QCoreApplication::translate("CPhoneBookDlg", "该记录未能正确添加！"));
            askAndStore(parent, record, skinFile, added);
        });
    });
}

} // namespace

void AddNumberToContacts(QWidget* parent, const std::string& number, const QString& skinFile,
                         std::function<void()> added) {
    ContactRecord record;
    // The mobile field takes digits only: a "+86" or blanks would not fit.
    record.MobilePhone = NumberKey(number);
    askAndStore(parent, std::move(record), skinFile, std::move(added));
}

} // namespace nb
