/*
 * Merges two sources into one list: the table's messages and the quarantined records, which are
 * appended under negative keys. From then on the sign of a key decides whether a row is handled
 * here or by the base class. Store work goes through List().Run: its first function does the
 * reading or writing with captured copies, and its second brings the result back to the list.
 */
#include "gui/lists/sms_inbox_dlg.h"

#include "core/messages.h"
#include "gui/lists/modal_run.h"
#include "core/store/record_cells.h"
#include "gui/lists/sms_detail_dlg.h"
#include "core/store/unread_marks.h"

namespace nb {
namespace {

// Quarantined records take the keys below zero: -id.
bool isQuarantined(int key) { return key < 0; }

// Puts a space between pairs of digits: "0A1B2C" becomes "0A 1B 2C". A lone last digit stands by
// itself, and empty text stays empty.
std::string spacedHex(const std::string& hex) {
    std::string out;
    for (std::size_t k = 0; k < hex.size(); k += 2) {
        if (k) out += ' ';
        out += hex.substr(k, 2);
    }
    return out;
}

} // namespace

CSmsInboxDlg::CSmsInboxDlg(HWND mainWindow, const WindowAnchors& at, const QString& skinFile)
    : CSmsListDlg(QStringLiteral("207"), tr("已收短信"), "sms_get", kClosingCode, mainWindow, at, skinFile),
      quarantine_(Table().Directory()) {
    // With no keys to mark, this just fetches the unread keys for the bold rows and posts no
    // message to the main window.
    ShowUnread();
}

void CSmsInboxDlg::RowsLoaded() {
    List().Run<std::vector<QuarantinedRecord>>(
        [quarantine = quarantine_](CListReader&) mutable {
            std::vector<QuarantinedRecord> kept;
            quarantine.LoadAll(kept);
            return kept;
        },
        [this](std::optional<std::vector<QuarantinedRecord>> kept, const StoreError&) {
            // Id 5 becomes key -5, which keeps it apart from the table's keys. The cells are
            // handed over as held, because the table has no record from which they could be
            // fetched again. A failed job adds no rows.
            for (const QuarantinedRecord& record : kept.value_or(std::vector<QuarantinedRecord>()))
                List().Rows().AppendRow(-KeyOf(record.id), SmsRowCells(AsRow(record)), true);
        });
}

ContactRecord CSmsInboxDlg::AsRow(const QuarantinedRecord& record) {
    ContactRecord row;
    row.MobilePhone = record.number;
    // The bytes stand in for the text that could not be decoded: hex "0041" ends the line as "00
    // 41".
    row.Notes = (tr("无法解码的短信") + QLatin1Char(' ')).toStdString() + spacedHex(record.hex);
    row.SmsTime = record.time;
    return row;
}

std::vector<ListMenuItem> CSmsInboxDlg::MenuFor(const std::string& number) const {
    std::vector<ListMenuItem> items = {{kHistoryForward, QT_TRANSLATE_NOOP("ListMenu", "转发短信")}};
    // A message without a sender's number has no one to answer or call.
    if (!number.empty())
        items.insert(items.end(), {{kHistoryReply, QT_TRANSLATE_NOOP("ListMenu", "回复短信")},
                                   {ui::kSeparatorCommand, ""},
                                   {kHistoryCall, QT_TRANSLATE_NOOP("ListMenu", "拨打电话")}});
    items.insert(items.end(), {{ui::kSeparatorCommand, ""},
                               {kHistoryDelete, QT_TRANSLATE_NOOP("ListMenu", "删除")},
                               {kHistoryClear, QT_TRANSLATE_NOOP("ListMenu", "清空")}});
    return items;
}

void CSmsInboxDlg::OnCommand(std::uint32_t command, int row) {
    // The table's own rows are the base's to delete; a quarantined key
    // matches none of them.
    std::vector<std::string> gone;
    // The keys are collected before the base handles the command, since a deletion changes the
    // rows that the selection refers to. Key -7 is kept as the text of id 7.
    if (command == kHistoryDelete) {
        for (int selected : List().SelectedRows()) {
            const int key = List().Rows().Key(selected);
            if (isQuarantined(key)) gone.push_back(KeyText(-key));
        }
    }
    CSmsListDlg::OnCommand(command, row);
    // Cleared only once the user confirmed it and the list is empty.
    const bool all = command == kHistoryClear && List().Rows().RowCount() == 0;
    // Other commands end here, as do a deletion without quarantined rows and a clearing that left
    // rows in the list.
    if (gone.empty() && !all) return;
    List().Run<int>(
        [quarantine = quarantine_, gone, all](CListReader&) mutable {
            if (all) return quarantine.DeleteAll();
            for (const std::string& id : gone) quarantine.Delete(id);
            return 1;
        },
        [](std::optional<int>, const StoreError&) {});
}

void CSmsInboxDlg::ShowDetail() {
    const int row = List().FirstSelected();
    if (row < 0) return;
    const int key = List().Rows().Key(row);
    // The base looks after the table's own messages; a quarantined one has to be fetched by its
    // id.
    if (!isQuarantined(key)) return CSmsListDlg::ShowDetail();
    // A record deleted meanwhile shows empty fields.
    List().Run<ContactRecord>(
        [quarantine = quarantine_, id = KeyText(-key)](CListReader&) mutable {
            QuarantinedRecord record;
            return quarantine.Get(id, record) == 1 ? AsRow(record) : ContactRecord();
        },
        [this](std::optional<ContactRecord> shown, const StoreError&) {
            RunOwnedDialog(MakeDetail(shown.value_or(ContactRecord())), [](CRecordDetailDlg&) {});
        });
}

void CSmsInboxDlg::ShowUnread(std::vector<long long> read) {
    // Taken before `read` is moved into the job below, after which its content can no longer be
    // relied on.
    const bool marked = !read.empty();
    List().Run<std::vector<long long>>(
        [path = Table().FilePath(), read = std::move(read)](CListReader&) {
            // Marking comes first, so that the keys read next already leave these messages out.
            MarkRead(path, read);
            return UnreadKeys(path);
        },
        [this, marked](std::optional<std::vector<long long>> unread, const StoreError&) {
            std::vector<int> keys;
            for (long long key : unread.value_or(std::vector<long long>())) keys.push_back(static_cast<int>(key));
            // SetBoldKeys expects sorted keys, and they are passed on in the order in which
            // UnreadKeys gave them.
            List().Rows().SetBoldKeys(std::move(keys));
            if (marked) PostMessage(MainWindow(), UM_UNREAD_CHANGED);
        });
}

void CSmsInboxDlg::DetailShown(int key) { ShowUnread({key}); }

} // namespace nb
