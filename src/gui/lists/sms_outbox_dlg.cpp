/*
 * Sets the shared message list up for the sent messages, with a table, title and closing code of
 * its own and a fixed menu.
 */
#include "gui/lists/sms_outbox_dlg.h"

namespace nb {

CSmsOutboxDlg::CSmsOutboxDlg(HWND mainWindow, const WindowAnchors& at, const QString& skinFile)
    : CSmsListDlg(QStringLiteral("208"), tr("已发短信"), "sms_send", kClosingCode, mainWindow, at,
                  skinFile) {}

// The menu is the same for each row, so the number goes unused; it has resend and no reply.
std::vector<ListMenuItem> CSmsOutboxDlg::MenuFor(const std::string&) const {
    return {
        {kHistoryResend, QT_TRANSLATE_NOOP("ListMenu", "重发短信")},
        {kHistoryForward, QT_TRANSLATE_NOOP("ListMenu", "转发短信")},
        {ui::kSeparatorCommand, ""},
        {kHistoryCall, QT_TRANSLATE_NOOP("ListMenu", "拨打电话")},
        {ui::kSeparatorCommand, ""},
        {kHistoryDelete, QT_TRANSLATE_NOOP("ListMenu", "删除")},
        {kHistoryClear, QT_TRANSLATE_NOOP("ListMenu", "清空")},
    };
}

} // namespace nb
