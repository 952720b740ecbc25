// The main window's part in messages beyond the card's own: the unread
// count on the message tile, the tray icon and the status.
#include "shell/main_dlg.h"

#include "storage/db_table.h"
#include "storage/unread_marks.h"
#include "ui/skin_view.h"


namespace nb {
namespace {

const QString kMessageTile = QStringLiteral("SMS_GET_READ");

} // namespace

void CMainDlg::RefreshUnread() {
    const int count = UnreadCount(SmsGetTable.FilePath());
    if (count < 0) return;  // the store has said why
    unread_ = count;
    // The count follows the skin's own text in brackets.
    if (ui::SkinObject* tile = skin_->FindObject(kMessageTile)) {
        const QString text = tile->lookText();
        tile->setText(count > 0 ? QStringLiteral("%1 (%2)").arg(text).arg(count) : text);
    }
    if (tray_) tray_->ShowUnread(count);
    UpdateTrayTip();
}

} // namespace nb
