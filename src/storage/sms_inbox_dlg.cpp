#include "storage/sms_inbox_dlg.h"

namespace nb {

CSmsInboxDlg::CSmsInboxDlg(HWND mainWindow, QPoint a, QPoint b, const QString& skinFile)
    : CSmsListDlg(QStringLiteral("207"), QStringLiteral("已收短信"), "sms_get", kClosingCode, mainWindow, a, b,
                  skinFile) {}

std::vector<ListMenuItem> CSmsInboxDlg::MenuFor(const std::string&) const {
    return {{kHistoryForward, "转发短信"}, {kHistoryReply, "回复短信"}, {ui::kSeparatorCommand, ""},
            {kHistoryCall, "拨打电话"},    {ui::kSeparatorCommand, ""}, {kHistoryDelete, "删除"},
            {kHistoryClear, "清空"}};
}

} // namespace nb
