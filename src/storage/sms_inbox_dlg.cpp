/*
 * Sets up the shared message list for received messages and builds its context menu, whose length
 * depends on whether the sender's number is known.
 */
#include "storage/sms_inbox_dlg.h"

namespace nb {

CSmsInboxDlg::CSmsInboxDlg(HWND mainWindow, QPoint a, QPoint b, const QString& skinFile)
    : CSmsListDlg(QStringLiteral("207"), tr("已收短信"), "sms_get", kClosingCode, mainWindow, a, b,
                  skinFile) {}

std::vector<ListMenuItem> CSmsInboxDlg::MenuFor(const std::string& number) const {
    // QT_TRANSLATE_NOOP only marks the text for translation under "ListMenu"; the items carry the
    // source text.
    std::vector<ListMenuItem> items = {{kHistoryForward, QT_TRANSLATE_NOOP("ListMenu", "转发短信")}};
    // A message without a sender's number has no one to answer or call.
    if (!number.empty())
        items.insert(items.end(), {{kHistoryReply, QT_TRANSLATE_NOOP("ListMenu", "回复短信")},
                                   {ui::kSeparatorCommand, ""},
                                   {kHistoryCall, QT_TRANSLATE_NOOP("ListMenu", "拨打电话")}});
    // The separator leads this block, so it fits after either beginning: four entries without a
    // number, seven with one.
    items.insert(items.end(), {{ui::kSeparatorCommand, ""},
                               {kHistoryDelete, QT_TRANSLATE_NOOP("ListMenu", "删除")},
                               {kHistoryClear, QT_TRANSLATE_NOOP("ListMenu", "清空")}});
    return items;
}

} // namespace nb
