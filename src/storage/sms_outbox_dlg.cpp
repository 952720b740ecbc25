/*
 * Sets up the shared message list for sent messages, with a menu that adds resending.
 */
#include "storage/sms_outbox_dlg.h"

namespace nb {

CSmsOutboxDlg::CSmsOutboxDlg(HWND mainWindow, QPoint a, QPoint b, const QString& skinFile)
    : CSmsListDlg(QStringLiteral("208"), QStringLiteral("已发短信"), "sms_send", kClosingCode, mainWindow, a, b,
                  skinFile) {}

// The number is ignored: every sent message gets the same eight entries, reply and call included.
std::vector<ListMenuItem> CSmsOutboxDlg::MenuFor(const std::string&) const {
    return {{kHistoryResend, "重发短信"}, {kHistoryForward, "转发短信"}, {kHistoryReply, "回复短信"},
            {ui::kSeparatorCommand, ""}, {kHistoryCall, "拨打电话"},    {ui::kSeparatorCommand, ""},
            {kHistoryDelete, "删除"},     {kHistoryClear, "清空"}};
}

} // namespace nb
