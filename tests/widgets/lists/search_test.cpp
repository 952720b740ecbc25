// The search field of the lists and the unread marks of received messages.
#include "list_fixture.h"

#include "core/messages.h"
#include "gui/lists/call_list_dlg.h"
#include "gui/lists/phone_book_dlg.h"
#include "gui/lists/sms_detail_dlg.h"
#include "gui/lists/sms_inbox_dlg.h"
#include "gui/lists/sms_outbox_dlg.h"
#include "core/store/unread_marks.h"

#include <QFont>
#include <QLineEdit>
#include <QPushButton>

namespace nb::test {
namespace {

// Types into the search field of real list windows and compares the rows that remain, then checks
// the hints and the bold marks of unread messages. Type replaces the field's text and waits until
// the list has settled, so the checks after it see the new result. Expected keys follow the order
// of the Add calls, starting at 1, while Select and CellPoint count the rows currently shown from
// 0. Records must be added before the window is built, as the tests rely on its first load to show
// them.
class ListSearchTest : public ListFixture {
protected:
    static void Type(QWidget& window, const QString& text) {
        auto* field = window.findChild<QLineEdit*>(QStringLiteral("search"));
        ASSERT_NE(field, nullptr);
        field->setText(text);
        // Reading the rows without this wait could still see the result of the previous text.
        Settle(*window.findChild<CRecordList*>());
    }
    static std::vector<std::string> Column(CRecordList& list, int column) {
        std::vector<std::string> cells;
        for (int i = 0; i < Rows(list); ++i) cells.push_back(Cell(list, i, column));
        return cells;
    }
};

TEST_F(ListSearchTest, TheMessageListKeepsWhatTheTypedTextFindsAndDeletesOnlyThose) {
    Add(SmsGetTable, History("+8613800138000", "张 三", "2026-12-01,10:00", "明天下午开会"));
    Add(SmsGetTable, History("13900001111", "李 四", "2026-12-01,11:00", "Lunch? 🍜"));
    Add(SmsGetTable, History("138 0013 8000", "张 三", "2026-12-02,09:00", "会议改到后天"));
    CSmsInboxDlg inbox(main.handle(), {});
    CRecordList& list = inbox.List();

    // One spelling finds both "+8613800138000" and "138 0013 8000": dashes, spaces and the country
    // prefix do not stand in the way.
    Type(inbox, "138-0013-8000");
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 3}));
    Type(inbox, "张");
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 3}));
    // The character occurs in the text of messages 1 and 3 and in no name, so this match comes
    // from the message text.
    Type(inbox, "会");
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 3}));
    Type(inbox, "下午开会");
    EXPECT_EQ(Column(list, 2), std::vector<std::string>{"明天下午开会"});
    // The emoji lies outside the basic plane and takes two QChars, which must be matched together.
    Type(inbox, "🍜");
    EXPECT_EQ(Keys(list), std::vector<int>{2});
    Type(inbox, "nobody");
    EXPECT_EQ(Rows(list), 0);

    // The name is stored as "张 三", so the search also has to bridge the space.
    Type(inbox, "张三");
    // Row 1 of the filtered list is key 3, while row 1 of the full list is key 2. Deleting by the
    // wrong numbering would remove the hidden message.
    Select(list, {1});
    inbox.SetMenuRunner(Choose(kHistoryDelete));
    inbox.OnContextMenu(CellPoint(list, 1, 0));
    EXPECT_EQ(Keys(list), std::vector<int>{1});
    Type(inbox, "");
    // Key 2 was hidden during the deletion and has to survive it.
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 2}));
    ContactRecord gone;
    EXPECT_EQ(SmsGetTable.GetRecord("3", gone), -1);
    EXPECT_TRUE(storeFailures.empty());
}

TEST_F(ListSearchTest, ThePhoneBookFindsNamesAndAnyOfTheNumbersAndSortsWhatItShows) {
    ContactRecord a;
    a.LastName = "张";
    a.FirstName = "三";
    a.MobilePhone = "13800138000";
    a.WorkPhone = "010-6552-1234";
    ContactRecord b;
    b.LastName = "Smith";
    b.FirstName = "Anna";
    b.HomePhone = "+86 21 5555 0000";
    ContactRecord c;
    c.LastName = "Ahn";
    c.FirstName = "Bo";
    c.MobilePhone = "13900002222";
    Add(ContactsTable, a);
    Add(ContactsTable, b);
    Add(ContactsTable, c);
    CPhoneBookDlg book(main.handle(), {});
    CRecordList& list = book.List();

    // The digits are found inside the work number 010-6552-1234 once its dashes are ignored; the
    // next search does the same with spaces in a home number.
    Type(book, "65521234");
    EXPECT_EQ(Keys(list), std::vector<int>{1});
    Type(book, "2155550000");
    EXPECT_EQ(Keys(list), std::vector<int>{2});
    Type(book, "张三");
    EXPECT_EQ(Keys(list), std::vector<int>{1});
    // "Ahn" has only a capital A, so finding key 3 shows that case is ignored.
    Type(book, "a");
    EXPECT_EQ(Keys(list), (std::vector<int>{2, 3}));
    // Sorting by the first column puts Ahn before Smith and must not bring back the entry the
    // search hides.
    book.Sort(0);
    EXPECT_EQ(Keys(list), (std::vector<int>{3, 2}));
    // Reload drops the sorting and returns to key order but keeps the search: two rows, not three.
    book.Reload();
    EXPECT_EQ(Keys(list), (std::vector<int>{2, 3}));
    Type(book, "");
    EXPECT_EQ(Rows(list), 3);
}

// Each field's hint names only what its list searches: calls and entries
// have no message text.
TEST_F(ListSearchTest, EachSearchFieldHintsAtWhatItsListSearches) {
    const QString withText = QStringLiteral("搜索姓名、号码或短信内容");
    const QString namesAndNumbers = QStringLiteral("搜索姓名或号码");
    const auto hint = [](QWidget& window) {
        auto* field = window.findChild<QLineEdit*>(QStringLiteral("search"));
        // A missing field gives an empty hint, so the comparison fails instead of the test
        // crashing.
        return field ? field->placeholderText() : QString();
    };
    CPhoneBookDlg book(main.handle(), {});
    EXPECT_EQ(hint(book), namesAndNumbers);
    for (CallList kind : {CallList::Dialled, CallList::Answered, CallList::Missed}) {
        CCallListDlg calls(kind, main.handle(), {});
        EXPECT_EQ(hint(calls), namesAndNumbers) << "call list " << static_cast<int>(kind);
    }
    CSmsInboxDlg inbox(main.handle(), {});
    EXPECT_EQ(hint(inbox), withText);
    CSmsOutboxDlg outbox(main.handle(), {});
    EXPECT_EQ(hint(outbox), withText);
}

TEST_F(ListSearchTest, UnreadMessagesAreBoldUntilTheirDetailIsShown) {
    Add(SmsGetTable, History("13800138000", "", "2026-12-01,10:00", "one"));
    Add(SmsGetTable, History("13800138000", "", "2026-12-01,10:01", "two"));
    CSmsInboxDlg inbox(main.handle(), {});
    CRecordList& list = inbox.List();
    // Boldness is read from the model's font role; a cell that supplies no font yields a default
    // font, which counts as not bold.
    const auto bold = [&](int row) { return list.model()->index(row, 0).data(Qt::FontRole).value<QFont>().bold(); };
    ASSERT_EQ(Rows(list), 2);
    EXPECT_TRUE(bold(0));
    EXPECT_TRUE(bold(1));

    Select(list, {1});
    // Set up before ShowDetail, because the modal dialog holds that call until something closes
    // it.
    WhenModal<CSmsDetailDlg>([](CSmsDetailDlg& d) { d.accept(); });
    inbox.ShowDetail();
    Settle(inbox.List());
    EXPECT_TRUE(bold(0));
    EXPECT_FALSE(bold(1));
    // Reads the stored marks by the table's file path, so it checks what was saved and not just
    // what the list draws.
    EXPECT_EQ(UnreadKeys(SmsGetTable.FilePath()), std::vector<long long>{1});
    // Lets the notice posted to the main window arrive. The ASSERT after it guards back(), which
    // is undefined on an empty vector.
    RecordingWindow::Settle();
    ASSERT_FALSE(main.received.empty());
    EXPECT_EQ(main.received.back().msg, UM_UNREAD_CHANGED);
}

} // namespace
} // namespace nb::test
