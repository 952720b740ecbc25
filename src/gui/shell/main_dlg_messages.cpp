// The main window's part in messages beyond the card's own: the unread
// count on the message tile, the tray icon and the status, and the
// conversations window with its replies.
#include "gui/shell/main_dlg.h"

#include "core/messages.h"
#include "gui/shell/tray_menu.h"
#include "core/store/db_table.h"
#include "core/store/store_error.h"
#include "core/store/store_worker.h"
#include "core/store/unread_marks.h"
#include "gui/skin/owner_draw_menu.h"
#include "gui/skin/skin_view.h"

#include <QCoreApplication>


namespace nb {
namespace {

const QString kMessageTile = QStringLiteral("SMS_GET_READ");
const char* const kConversationsItem = QT_TRANSLATE_NOOP("TrayMenu", "查看对话");

} // namespace

void CMainDlg::OfferTileMenu() {
    ui::SkinObject* tile = skin_->FindObject(kMessageTile);
    if (!tile) return;
    tile->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tile, &QWidget::customContextMenuRequested, this, [this, tile](const QPoint& at) {
        ui::COwnerDrawMenu menu(this);
        menu.SetTextHeight(15);
        menu.Append(ui::MF_OWNERDRAW, kCmdConversations, 0, QCoreApplication::translate("TrayMenu", kConversationsItem));
        if (menu.TrackReturningCommand(tile->mapToGlobal(at)) == kCmdConversations) OpenConversations();
    });
}

void CMainDlg::OpenConversations(const std::string& number) {
    if (!conversations_) {
        conversations_ = parts_.windows->CreateConversations(handle(), BackAnchors());
        if (conversations_) KeepAboveMain(*conversations_->Widget());
    }
    if (!conversations_) return;
    QWidget* window = conversations_->Widget();
    window->show();
    window->raise();
    window->activateWindow();
    conversations_->ShowNumber(number);
}

void CMainDlg::SendFromConversation(const MessagePair& message) {
    const RemoteAnswer tell = [this](const RemoteReply& reply) {
        if (conversations_)
            PostEvent(conversations_->Handle(), UM_CONVERSATION_SENT, SendOutcome{reply.code == 0, reply.text});
    };
    if (const std::optional<std::string> why = RemoteRefusal(RemoteVerb::SendSms)) {
        tell({1, *why});
        return;
    }
    RemoteSendSms({RemoteVerb::SendSms, message.number, message.text}, tell);
}

void CMainDlg::RefreshUnread() {
    // Counted on the store's worker, after every row handed over before
    // it: a locked file holds up only the count.
    StoreWorker().Run([back = back_, path = SmsGetTable.FilePath(), this] {
        Result<int> count = CountUnread(path);
        back->Post([this, count = std::move(count)] {
            if (!count) StoreCode(count.failure(), OnStoreFailure::Return);  // the store says why
            else ShowUnread(count.value());
        });
    });
}

void CMainDlg::ShowUnread(int count) {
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
