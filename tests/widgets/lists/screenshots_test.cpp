// Pictures of the phone book, the history lists, their dialogs and menus in
// each shipped skin, written to the build folder for people to look at.
#include "list_fixture.h"

#include "gui/lists/call_detail_dlg.h"
#include "gui/lists/call_list_dlg.h"
#include "gui/lists/contact_dlg.h"
#include "gui/lists/conversations_dlg.h"
#include "gui/lists/import_preview_dlg.h"
#include "gui/lists/phone_book_dlg.h"
#include "gui/lists/sms_detail_dlg.h"
#include "gui/lists/sms_inbox_dlg.h"
#include "gui/lists/sms_outbox_dlg.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QLineEdit>

namespace nb::test {
namespace {

// Opens the list windows, dialogs and menus once per skin folder and writes a PNG of each. Skins()
// is used twice: its size sets the range of test indices, and skin() later turns an index back
// into the path of that folder's sub.000. Each test first fills the tables it needs, then builds
// the windows with that path and passes them to Save, while menus are grabbed by a runner that a
// simulated right click sets off. Nothing compares the pictures; the tests fail only when a window
// is not exposed, loaded, grabbed or saved.
QString ShotPath(const QString& name) {
    // QImage::save does not create folders, so the path is made first; mkpath also succeeds when
    // it is already there.
    QDir().mkpath(QStringLiteral(NB_SCREENSHOT_DIR));
    return QStringLiteral(NB_SCREENSHOT_DIR "/%1.png").arg(name);
}

// The ASSERTs leave only this helper: a failed picture marks the test as failed, but the caller
// goes on to the next one. The widget stays shown afterwards.
void Save(QWidget& widget, const QString& name) {
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    const QImage image = widget.grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(ShotPath(name)));
}

QStringList Skins() {
    QStringList files;
    const QDir root(QStringLiteral(NB_SKIN_DIR));
    // Sorting by name gives an index the same folder when the range is set up and when a test
    // looks it up. A missing root gives an empty list and so an empty range.
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        files << root.filePath(name + QStringLiteral("/sub.000"));
    return files;
}

class ListShots : public ListFixture, public ::testing::WithParamInterface<int> {
protected:
    QString skin() const { return Skins().at(GetParam()); }
    // Files are told apart by the skin's index, not its folder name: index 0 with "book" gives
    // phonebook_skin0_book.
    QString name(const char* what) const { return QStringLiteral("phonebook_skin%1_%2").arg(GetParam()).arg(what); }

    // A runner that pictures the menu it is given and chooses nothing.
    MenuRunner Picture(const char* what) {
        // The runner keeps this and the bare pointer what, so it must run while the fixture lives
        // and be given text that lasts, such as a literal.
        return [this, what](ui::COwnerDrawMenu& menu, const QPoint& at) -> std::uint32_t {
            // popup returns at once, which leaves room to grab the open menu; exec would block
            // until somebody chose.
            menu.popup(at);
            if (QTest::qWaitForWindowExposed(&menu)) {
                // Highlights the second entry so the picture shows the selected look. value(1)
                // yields null for a shorter menu, which merely leaves nothing highlighted, where
                // at(1) would be out of range.
                menu.setActiveAction(menu.actions().value(1));
                menu.grab().toImage().save(ShotPath(name(what)));
            }
            menu.close();
            return 0;
        };
    }
    static void RightClick(CRecordList& list, QPoint pos) {
        // The position is in viewport coordinates, as a scroll area expects for its context menu
        // events, and the global one is derived from it. sendEvent delivers before returning, so
        // the event can live on the stack.
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, list.viewport()->mapToGlobal(pos));
        QApplication::sendEvent(list.viewport(), &event);
    }

    void FillBook() {
        // The column order must match the assignments below. The rows vary on purpose: a
        // two-character surname, a Latin name, a missing first name and several empty fields.
        const char* rows[][11] = {
            {"张", "伟", "13912345678", "010-62345678", "zhang.wei@example.cn", "010-8888*21", "中国", "北京", "海淀", "中关村大街27号", "100080"},
            {"李", "娜", "13801234567", "", "lina@example.com", "021-5555-1", "中国", "上海", "浦东", "世纪大道100号", "200120"},
            {"欧阳", "修远", "13700000001", "0755-1234567", "", "", "中国", "广东", "深圳", "深南大道", "518000"},
            {"Wang", "Fang", "13600000002", "", "fang.wang@example.org", "", "", "", "", "", ""},
            {"赵", "", "", "020-7654321", "", "020-1111", "中国", "广东", "广州", "天河路", "510000"},
        };
        for (const auto& r : rows) {
            // A fresh record per row keeps values from the row before out of the empty fields.
            ContactRecord c;
            c.LastName = r[0]; c.FirstName = r[1]; c.MobilePhone = r[2]; c.HomePhone = r[3];
            c.EmailAddress = r[4]; c.WorkPhone = r[5]; c.BusinessCountry = r[6]; c.BusinessState = r[7];
            c.BusinessCity = r[8]; c.BusinessStreet = r[9]; c.PostalCode = r[10];
            Add(ContactsTable, c);
        }
    }
    void FillHistories() {
        // Calls are given two-digit years with seconds, the messages below four-digit years
        // without, so the pictures cover both stored forms.
        const char* calls[][3] = {{"13912345678", "张 伟", "03-09-29,14:05:07"},
                                  {"01062345678", "", "03-09-29,16:40:12"},
                                  {"13801234567", "李 娜", "03-09-30,08:12:45"}};
        // All three call tables get the same rows, so their pictures differ only by what each
        // window adds.
        for (CDbTable* table : {&PhoneCallTable, &PhoneReceptYesTable, &PhoneReceptNoTable})
            for (const auto& c : calls) Add(*table, History(c[0], c[1], c[2]));
        Add(SmsGetTable, History("13912345678", "张 伟", "2003-09-29,14:05", "明天上午十点在公司门口见，别忘了带资料。"));
        Add(SmsGetTable, History("13801234567", "李 娜", "2003-09-30,09:12", "收到，谢谢！"));
        Add(SmsSendTable, History("13912345678", "张 伟", "2003-09-29,14:20", "好的，明天见。"));
        Add(SmsSendTable, History("13600000002", "", "2003-09-30,18:02", "Meeting moved to 3pm."));
    }
};

TEST_P(ListShots, PhoneBookAndContactDialog) {
    FillBook();
    CPhoneBookDlg book(main.handle(), {}, skin());
    Select(book.List(), {1});
    Save(book, name("book"));
    // The runner has to be in place before the right click, which opens the menu. The click lands
    // on row 1, the row already selected above.
    book.SetMenuRunner(Picture("book_menu"));
    RightClick(book.List(), CellPoint(book.List(), 1, 2));

    CContactDlg contact(skin());
    ContactRecord r;
    r.LastName = "张"; r.FirstName = "伟"; r.MobilePhone = "13912345678"; r.HomePhone = "010-62345678";
    r.EmailAddress = "zhang.wei@example.cn"; r.BusinessCountry = "中国"; r.BusinessState = "北京";
    r.BusinessCity = "海淀"; r.BusinessStreet = "中关村大街27号"; r.PostalCode = "100080";
    // The dialog is filled by hand with the first person of FillBook, less the work number, so it
    // does not depend on the table.
    contact.Fill(r);
    Save(contact, name("contact"));
}

TEST_P(ListShots, HistoryListsAndDetails) {
    FillHistories();
    const struct { CallList list; const char* what; } calls[] = {
        {CallList::Dialled, "dialled"}, {CallList::Answered, "answered"}, {CallList::Missed, "missed"}};
    for (const auto& c : calls) {
        CCallListDlg window(c.list, main.handle(), {}, skin());
        Select(window.List(), {0});
        Save(window, name(c.what));
    }
    // The windows of the loop are gone by now, so the missed calls are opened once more for their
    // menu. A plain show is enough because the list itself is already pictured.
    CCallListDlg missed(CallList::Missed, main.handle(), {}, skin());
    missed.show();
    missed.SetMenuRunner(Picture("missed_menu"));
    RightClick(missed.List(), CellPoint(missed.List(), 0, 0));

    CSmsInboxDlg inbox(main.handle(), {}, skin());
    Save(inbox, name("inbox"));
    CSmsOutboxDlg outbox(main.handle(), {}, skin());
    Save(outbox, name("outbox"));
    outbox.SetMenuRunner(Picture("outbox_menu"));
    RightClick(outbox.List(), CellPoint(outbox.List(), 0, 0));

    CCallDetailDlg callDetail(History("13912345678", "张 伟", "03-09-29,14:05:07"), skin());
    Save(callDetail, name("call_detail"));
    CSmsDetailDlg smsDetail(History("13912345678", "张 伟", "2003-09-29,14:05", "明天上午十点在公司门口见，别忘了带资料。"),
                            skin());
    Save(smsDetail, name("sms_detail"));
}

TEST_P(ListShots, ConversationsAndImportPreview) {
    FillBook();
    FillHistories();
    Add(SmsGetTable, History("13912345678", "张 伟", "2003-09-30,10:00", "(1/2)会议改到三楼的大会议室，请提前十分钟到场签到，"));
    Add(SmsGetTable, History("13912345678", "张 伟", "2003-09-30,10:01", "(2/2)并带上上周的报告。🙂"));
    CConversationsDlg conversations(main.handle(), {}, skin());
    // The rows arrive some time after a request, so this waits up to 30 seconds for loading to
    // end. Call it after each ShowNumber or Search, or the picture may catch a half-filled window.
    const auto loaded = [&] { return QTest::qWaitFor([&] { return !conversations.Loading(); }, 30000); };
    conversations.ShowNumber("13912345678");
    ASSERT_TRUE(loaded());
    Save(conversations, name("conversations"));
    // Of the six messages stored, just the one from 13801234567 contains this text, so the search
    // has to reach beyond the number shown before.
    conversations.Search(QStringLiteral("收到"));
    ASSERT_TRUE(loaded());
    Save(conversations, name("conversations_search"));

    ImportPlan plan;
    // 12 fresh entries, 3 matches and the 2 refusals below add up to 17, which is also the higher
    // of the two refused numbers. The entries themselves stay blank.
    plan.fresh.resize(12);
    plan.matches.resize(3);
    CImportPreviewDlg preview(plan, {{4, CardRefusal::NoNameOrNumber}, {17, CardRefusal::CutShort}}, skin());
    Save(preview, name("import_preview"));
}

// The end of Range is exclusive: three skin folders give the indices 0, 1 and 2, each valid for
// skin().
INSTANTIATE_TEST_SUITE_P(Skins, ListShots, ::testing::Range(0, static_cast<int>(Skins().size())));

} // namespace
} // namespace nb::test
