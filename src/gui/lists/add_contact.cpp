#include "gui/lists/add_contact.h"

#include "gui/lists/contact_dlg.h"
#include "core/store/db_table.h"
#include "gui/lists/modal_run.h"
#include "core/store/number_key.h"
#include "gui/skin/message_box.h"

#include <QCoreApplication>

namespace nb {

bool AddNumberToContacts(QWidget* parent, const std::string& number, const QString& skinFile) {
    ContactRecord record;
    // The mobile field takes digits only: a "+86" or blanks would not fit.
    record.MobilePhone = NumberKey(number);
    auto* dialog = new CContactDlg(skinFile, parent);
    dialog->Fill(record);
    if (!RunOwnedDialog(dialog, [&](CContactDlg& d) { record = d.Record(); })) return false;
    std::string key;
    const int result = ContactsTable.AddRecord(record, key);
    if (result == -1)
        ui::MessageBox(parent, QCoreApplication::translate("CPhoneBookDlg", "该记录未能正确添加！"));
    return result == 1;
}

} // namespace nb
