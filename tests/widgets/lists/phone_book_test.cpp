/*
 * Drives the phone book window with clicks, menus and modal dialogs over a real contacts table,
 * then checks the list, the store, posted messages, message boxes and exported files. Tests put
 * entries in the store, open the window, which loads them, and act on it. An action that opens a
 * dialog or menu does not return until that is answered, so the answer is set up first. The list
 * works in the background and must settle before it is read. Two further tests check, without the
 * phone book, where a window is placed beside the main one.
 */
#include "list_fixture.h"

#include "core/messages.h"
#include "gui/lists/anchor_placement.h"
#include "gui/lists/contact_dlg.h"
#include "gui/lists/phone_book_dlg.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace nb::test {
namespace {

// The member order matters, since the tests fill this by position and may stop early, leaving the
// rest empty. Work comes before e-mail here, while the list shows e-mail before work.
struct Person {
    std::string last, first, mobile, home, work, email, country, state, city, street, postal;
    ContactRecord Record() const {
        ContactRecord r;
        r.LastName = last;
        r.FirstName = first;
        r.MobilePhone = mobile;
        r.HomePhone = home;
        r.WorkPhone = work;
        r.EmailAddress = email;
        r.BusinessCountry = country;
        r.BusinessState = state;
        r.BusinessCity = city;
        r.BusinessStreet = street;
        r.PostalCode = postal;
        return r;
    }
};

class PhoneBookTest : public ListFixture {
protected:
    std::string AddPerson(const Person& p) { return Add(ContactsTable, p.Record()); }
    // Loads what the store holds at this moment, so entries must be added before the call. The row
    // count and keys can be read as soon as it returns.
    std::unique_ptr<CPhoneBookDlg> Open() {
        auto book = std::make_unique<CPhoneBookDlg>(main.handle(), WindowAnchors{});
        book->show();
        // Clicks and cell positions depend on a window that is laid out and on screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(book.get()));
        Settle(book->List());
        return book;
    }
    static void RightClick(CRecordList& list, QPoint pos) {
        // The position is in the viewport's coordinates, so the event goes to the viewport and not
        // to the list itself. sendEvent delivers it at once, so the menu runner has been called
        // when this returns.
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, list.viewport()->mapToGlobal(pos));
        QApplication::sendEvent(list.viewport(), &event);
    }
    // The numbers are object names and mean something only within one window: "1034" is the add
    // button here but the country field in the contact dialog.
    static QPushButton* Button(QWidget& w, const char* id) { return w.findChild<QPushButton*>(QString::fromLatin1(id)); }
    static void ClickHeader(CRecordList& list, int column) {
        QHeaderView* header = list.horizontalHeader();
        // Five pixels in from the left edge falls inside even the narrowest column, which is 40
        // wide.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    }
    // Fills the contact dialog when it comes up and accepts it.
    void AnswerContact(std::vector<std::pair<const char*, const char*>> fields) {
        // The pairs are captured by value because the lambda runs from a timer, after this method
        // has returned. Call it before the action that opens the dialog.
        WhenModal<CContactDlg>([fields](CContactDlg& d) {
            for (const auto& [id, text] : fields) d.Field(QString::fromLatin1(id))->setText(QString::fromUtf8(text));
            d.accept();
        });
    }
    // Does not empty what was received, so counts grow over a test. Clear main.received first to
    // see the effect of a single action.
    std::vector<Received> Posted(UINT msg) {
        RecordingWindow::Settle();
        std::vector<Received> out;
        for (const Received& r : main.received)
            if (r.msg == msg) out.push_back(r);
        return out;
    }
};

TEST_F(PhoneBookTest, LoadsEveryEntryWithItsKeyColumnsAndTheBlankJoinedAddress) {
    const std::string k1 = AddPerson({"张", "三", "13900000001", "010-1", "020-2", "z@s.cn", "中国", "北京", "海淀",
                                      "中关村", "100080"});
    const std::string k2 = AddPerson({"Li"});
    auto book = Open();
    CRecordList& list = book->List();
    EXPECT_EQ(book->windowTitle(), QStringLiteral("电话簿"));
    const QStringList headers = {"姓", "名", "手机号码", "家庭电话", "E_mail地址", "工作电话", "地址", "邮政编码"};
    const int widths[] = {40, 60, 120, 90, 200, 120, 240, 90};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(list.model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
        EXPECT_EQ(list.horizontalHeader()->sectionSize(c), widths[c]);
    }
    ASSERT_EQ(Rows(list), 2);
    // The table hands out keys as text while the list holds them as numbers, hence the conversion.
    EXPECT_EQ(Keys(list), (std::vector<int>{std::stoi(k1), std::stoi(k2)}));
    EXPECT_EQ(CellsOf(list, 0),
              (std::vector<std::string>{"张", "三", "13900000001", "010-1", "z@s.cn", "020-2", "中国 北京 海淀 中关村", "100080"}));
    // Four empty address parts are still joined by three blanks.
    EXPECT_EQ(Cell(list, 1, 6), "   ");

    // Emptied without telling the window, so only a fresh read of the store can bring the list to
    // zero rows.
    ContactsTable.DeleteAll();
    QTest::mouseClick(Button(*book, "1031"), Qt::LeftButton);  // 刷新
    EXPECT_EQ(Rows(list), 0);
}

TEST_F(PhoneBookTest, AddAppendsWithProvinceAndCityTogetherUntilTheNextLoad) {
    AddPerson({"Old"});
    auto book = Open();
    AnswerContact({{"1028", "王"}, {"1029", "五"}, {"1030", "13700000000"}, {"1034", "中国"},
                   {"1035", "广东"}, {"1036", "深圳"}, {"1037", "深南大道"}, {"1038", "518000"}});
    // The click returns only after the dialog has been filled in and accepted by the handler set
    // up above.
    QTest::mouseClick(Button(*book, "1034"), Qt::LeftButton);
    CRecordList& list = book->List();
    ASSERT_EQ(Rows(list), 2);
    EXPECT_EQ(Cell(list, 1, 0), "王");
    // The new row is built from the form, with province and city run together. The same entry read
    // from the store by Reload gets a blank between them, as checked further down.
    EXPECT_EQ(Cell(list, 1, 6), "中国 广东深圳 深南大道");
    ContactRecord stored;
    // The row must already carry the key the store gave it, or a later edit or delete would miss
    // the entry.
    ASSERT_EQ(ContactsTable.GetRecord(KeyText(list.Rows().Key(1)), stored), 1);
    EXPECT_EQ(stored.MobilePhone, "13700000000");
    EXPECT_EQ(stored.BusinessCity, "深圳");
    EXPECT_TRUE(stored.Notes.empty() && stored.CompanyName.empty() && stored.SmsTime.empty());

    book->Reload();

    Settle(book->List());
    EXPECT_EQ(Cell(list, 1, 6), "中国 广东 深圳 深南大道");

    // Cancelled: nothing is added.
    WhenModal<CContactDlg>([](CContactDlg& d) { d.reject(); });
    book->Add();
    Settle(book->List());
    EXPECT_EQ(Rows(list), 2);
    // The store is counted as well as the list, since an entry could be written without showing up
    // as a row.
    std::vector<ContactRecord> all;
    int count = 0;
    ContactsTable.LoadAll(all, count);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(boxes.empty());
}

// A full disk or a locked file: what was typed comes back in its form.
TEST_F(PhoneBookTest, AddThatTheStoreRefusesSaysSoAndGivesTheContactBackInItsForm) {
    auto book = Open();
    // Moved only after the window has loaded, so that the write is what fails. The next test's
    // SetUp points the tables at its own folder again.
    ContactsTable.SetDirectory(dir + "/missing/folder");
    // Must outlive both dialogs, because the handlers write to it by reference.
    QString typedAgain;
    TypeIntoTheContactFormAndReadItBack(QStringLiteral("1028"), QStringLiteral("张"), typedAgain);
    book->Add();
    Settle(book->List());
    EXPECT_EQ(Rows(book->List()), 0);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), QStringLiteral("该记录未能正确添加！"));
    EXPECT_EQ(boxIcons.back(), QMessageBox::Critical);
    EXPECT_EQ(typedAgain, QStringLiteral("张"));
}

TEST_F(PhoneBookTest, AnEditTheStoreRefusesComesBackInItsFormInsteadOfCallingTheEntryGone) {
    AddPerson({"张"});
    auto book = Open();
    Select(book->List(), {0});
    QString typedAgain;
    // The folder is switched after the form is up and filled but before it is accepted. Edit can
    // therefore still read the entry, and only the write back fails.
    TypeIntoTheContactFormAndReadItBack(QStringLiteral("1029"), QStringLiteral("四"), typedAgain,
                                        [this] { ContactsTable.SetDirectory(dir + "/missing/folder"); });
    book->Edit();
    Settle(book->List());
    EXPECT_EQ(typedAgain, QStringLiteral("四"));
    // A refused write and a missing entry must stay distinct, as the entry still exists here.
    for (const QString& box : boxes) EXPECT_NE(box, QStringLiteral("该记录已经不存在了！"));
    // The row goes on showing the stored first name, which is empty, and not the refused one.
    EXPECT_EQ(Cell(book->List(), 0, 1), "");
}

// Not the program's hidden folder, which the working directory is.
TEST_F(PhoneBookTest, ExportAndImportAskForTheirFileInTheHomeFolder) {
    auto book = Open();
    const std::vector<std::function<void()>> asks = {
        [&] { book->Export(); }, [&] { book->ExportCards(true); }, [&] { book->ExportCards(false); },
        [&] { book->Import(); }};
    for (const auto& ask : asks) {
        // Stays empty if no file dialog comes up, which fails the comparison below.
        QString folder;
        WhenModal<QFileDialog>([&](QFileDialog& d) {
            folder = d.directory().absolutePath();
            d.reject();
        });
        ask();
        EXPECT_EQ(folder, QDir::homePath());
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PhoneBookTest, EditRewritesRowAndStoreKeepingTheKey) {
    // Puts the edited entry in row 1, so an edit that went to the first row by mistake would show.
    AddPerson({"A"});
    const std::string key = AddPerson({"张", "三", "139", "", "", "", "中国", "北京", "海淀", "街"});
    auto book = Open();
    CRecordList& list = book->List();
    Select(list, {1});
    WhenModal<CContactDlg>([](CContactDlg& d) {
        EXPECT_EQ(d.Field(QStringLiteral("1028"))->text(), QStringLiteral("张"));
        EXPECT_FALSE(d.Field(QStringLiteral("1027"))->isVisible());
        d.Field(QStringLiteral("1029"))->setText(QStringLiteral("四"));
        d.accept();
    });
    QTest::mouseClick(Button(*book, "1050"), Qt::LeftButton);
    EXPECT_EQ(Cell(list, 1, 1), "四");
    // Loaded as "中国 北京 海淀 街". The edited row is rebuilt from the form, which drops the blank
    // between province and city.
    EXPECT_EQ(Cell(list, 1, 6), "中国 北京海淀 街");
    EXPECT_EQ(list.Rows().Key(1), std::stoi(key));
    ContactRecord stored;
    ASSERT_EQ(ContactsTable.GetRecord(key, stored), 1);
    EXPECT_EQ(stored.FirstName, "四");
    EXPECT_EQ(stored.LastName, "张");

    // Nothing selected: nothing happens.
    list.clearSelection();
    // No handler is waiting now, so a dialog that came up would stay open with nothing to close
    // it.
    book->Edit();
    Settle(book->List());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PhoneBookTest, EditOfAnEntryThatVanishedSaysItIsGone) {
    const std::string key = AddPerson({"张"});
    auto book = Open();
    Select(book->List(), {0});
    // Deleted from the store only. The row is still listed and selected, so Edit has to ask the
    // store before it shows the form.
    ContactsTable.DeleteRecord(key);
    bool dialogShown = false;
    WhenModal<CContactDlg>([&](CContactDlg& d) { dialogShown = true; d.reject(); });
    book->Edit();
    Settle(book->List());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], QStringLiteral("该记录已经不存在了！"));
    EXPECT_FALSE(dialogShown);
    // The handler above never met its dialog and its timer is still polling. Left alone, it would
    // reject the contact form opened below.
    StopWaiting();

    // Gone while the dialog was open: said so, and the row keeps what it showed.
    const std::string other = AddPerson({"李"});
    book->Reload();
    Settle(book->List());
    Select(book->List(), {0});
    WhenModal<CContactDlg>([&](CContactDlg& d) {
        // Runs while the form is open, so the entry was there when Edit read it and is gone when
        // it writes.
        ContactsTable.DeleteRecord(other);
        d.Field(QStringLiteral("1028"))->setText(QStringLiteral("王"));
        d.accept();
    });
    book->Edit();
    Settle(book->List());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], QStringLiteral("该记录已经不存在了！"));
    EXPECT_EQ(Cell(book->List(), 0, 0), "李");
}

TEST_F(PhoneBookTest, DeleteRemovesExactlyTheSelectedRowsAndDeleteAllEverything) {
    std::vector<std::string> keys;
    for (const char* name : {"a", "b", "c", "d", "e"}) keys.push_back(AddPerson({name}));
    auto book = Open();
    CRecordList& list = book->List();
    // A mix of single and adjacent rows. If rows were removed one by one from the top by their old
    // numbers, taking out row 1 would move "d" from 3 to 2, and the next removal would hit "e".
    Select(list, {1, 3, 4});
    QTest::mouseClick(Button(*book, "1036"), Qt::LeftButton);
    EXPECT_EQ(Keys(list), (std::vector<int>{std::stoi(keys[0]), std::stoi(keys[2])}));
    std::vector<ContactRecord> left;
    int count = 0;
    ContactsTable.LoadAll(left, count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(left[0].LastName, "a");
    EXPECT_EQ(left[1].LastName, "c");

    // Deleting all asks first, naming the list and how many go; "No" keeps them.
    book->SetMenuRunner(Choose(kBookDeleteAll));
    // The message box hook reads this each time a box comes up, so it has to be set before the
    // click.
    answer = QMessageBox::No;
    RightClick(list, QPoint(5, 5));
    EXPECT_EQ(boxes, std::vector<QString>{QStringLiteral("确定要删除“电话簿”中的全部 2 条记录吗？删除后无法恢复。")});
    EXPECT_EQ(boxIcons, std::vector<QMessageBox::Icon>{QMessageBox::Question});
    EXPECT_EQ(Rows(list), 2);
    // LoadAll returns 1 while there are entries and -1 for an empty table, which the check after
    // "Yes" relies on.
    ASSERT_EQ(ContactsTable.LoadAll(left, count), 1);
    answer = QMessageBox::Yes;
    RightClick(list, QPoint(5, 5));
    EXPECT_EQ(Rows(list), 0);
    EXPECT_EQ(ContactsTable.LoadAll(left, count), -1);
    // An empty list has nothing to ask about.
    RightClick(list, QPoint(5, 5));
    // One question for "No" and one for "Yes". The click on the empty list added none.
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(PhoneBookTest, HeaderClickSortsAscendingByThatColumnsText) {
    // Three entries whose order differs from column to column.
    const std::string k0 = AddPerson({"b", "x", "139", "2", "9", "c@x", "中国", "北京", "海淀", "b", "2"});
    const std::string k1 = AddPerson({"A", "Y", "1380", "10-1", "8", "a@x", "中国", "北京", "", "z", "3"});
    // Province and city are split differently from the first entry but read the same run together,
    // 北京海淀, so the street decides: "a" before "b".
    const std::string k2 = AddPerson({"张", "_", "13", "3", "7", "b@x", "中国", "北京海", "淀", "a", "1"});
    const int key[] = {std::stoi(k0), std::stoi(k1), std::stoi(k2)};
    // The order lists indexes into key, top row first. Numbers compare as text: in column 3,
    // "10-1" comes before "2" and "3".
    const struct { int column; int order[3]; } cases[] = {
        {0, {1, 0, 2}},  // A, b, 张: letters without case, Chinese after ASCII
        {1, {2, 0, 1}},  // _, x, Y
        {2, {2, 1, 0}},  // 13, 1380, 139
        {3, {1, 0, 2}},
        {4, {1, 2, 0}},
        {5, {2, 1, 0}},
        // Country, then province and city run together, then street:
        // "中国 北京 z" < "中国 北京海淀 a" < "中国 北京海淀 b".
        {6, {1, 2, 0}},
        {7, {2, 0, 1}},
    };
    auto book = Open();
    CRecordList& list = book->List();
    for (const auto& c : cases) {
        // The clicks build on one another, each sorting the order the last one left. No column
        // holds equal values, so the starting order cannot affect the result.
        ClickHeader(list, c.column);
        EXPECT_EQ(Keys(list), (std::vector<int>{key[c.order[0]], key[c.order[1]], key[c.order[2]]}))
            << "column " << c.column;
        EXPECT_EQ(list.horizontalHeader()->sortIndicatorSection(), c.column);
    }
    // Again on the same header: ascending again; the selection stays on its entry.
    Select(list, {0});
    // The last case sorted by postal code, so row 0 is the third entry. Sorting by e-mail moves it
    // to row 1, and the selection has to move with it.
    const int selectedKey = list.Rows().Key(0);
    ClickHeader(list, 4);
    ClickHeader(list, 4);
    EXPECT_EQ(Keys(list), (std::vector<int>{key[1], key[2], key[0]}));
    EXPECT_EQ(list.Rows().Key(list.FirstSelected()), selectedKey);

    // An entry gone from the store compares as empty: first.
    ContactsTable.DeleteRecord(k0);
    ClickHeader(list, 5);
    EXPECT_EQ(Keys(list), (std::vector<int>{key[0], key[2], key[1]}));
}

TEST_F(PhoneBookTest, ContextMenuAnywhereOnTheListWithItsItems) {
    AddPerson({"张"});
    auto book = Open();
    book->SetMenuRunner(Choose(0));
    RightClick(book->List(), QPoint(5, book->List().viewport()->height() - 5));  // below the rows
    ASSERT_TRUE(menu_.shown);
    EXPECT_EQ(menu_.textHeight, 15);
    EXPECT_EQ(menu_.commands, (std::vector<std::uint32_t>{32779, 32780, 200, 32781, 32783, 32782, 32784, 200, 32785}));
    EXPECT_EQ(menu_.texts, (std::vector<QString>{"发送短信", "拨打电话", "", "删除记录", "删除所有记录", "编辑记录",
                                                 "添加记录", "", "刷新"}));
    // "拨打电话" there does nothing.
    book->SetMenuRunner(Choose(kBookDial));
    // The point is below the last row, so there is no cell to take a number from.
    RightClick(book->List(), QPoint(5, book->List().viewport()->height() - 5));
    EXPECT_TRUE(Posted(UM_CALL_TO).empty());
}

TEST_F(PhoneBookTest, SendHandsTheSelectedEntrysMobileToTheMainWindow) {
    AddPerson({"无", "", ""});
    AddPerson({"张", "", "13900000001"});
    auto book = Open();
    CRecordList& list = book->List();
    book->SetMenuRunner(Choose(kBookSendSms));
    Select(list, {0});  // no mobile number: nothing
    // The entry to send to is taken from the selection, so the row is selected explicitly before
    // the right click.
    RightClick(list, CellPoint(list, 0, 0));
    EXPECT_TRUE(Posted(UM_BOOK_SMS).empty());
    Select(list, {1});
    RightClick(list, CellPoint(list, 1, 0));
    const auto sent = Posted(UM_BOOK_SMS);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(TextOf(sent[0].event), "13900000001");
}

TEST_F(PhoneBookTest, DialSplitsTheNumberUnderThePointerAtItsExtension) {
    // The separator itself is dropped. In "12-3*4" the split is at the star and the dash stays in
    // the number.
    const struct { int column; const char* text; const char* number; const char* extension; } cases[] = {
        {3, "123-45", "123", "45"},
        {3, "12*3", "12", "3"},
        {3, "12-3*4", "12-3", "4"},
        {3, "123", "123", ""},
        {2, "13900000001", "13900000001", ""},
        {5, "020-8888", "020", "8888"},
    };
    for (const auto& c : cases) {
        // Only one phone field is filled per entry. That leaves row 0 without a work number, which
        // the empty cell check at the end needs.
        Person p{"p"};
        (c.column == 2 ? p.mobile : c.column == 3 ? p.home : p.work) = c.text;
        // Gives the e-mail cell some text, so that its refusal to dial below is due to the column
        // and not to an empty cell.
        p.email = "e@x";
        AddPerson(p);
    }
    auto book = Open();
    CRecordList& list = book->List();
    book->SetMenuRunner(Choose(kBookDial));
    for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
        main.received.clear();
        // Nothing is selected here: the number comes from the cell under the pointer.
        RightClick(list, CellPoint(list, row, cases[row].column));
        const auto calls = Posted(UM_CALL_TO);
        ASSERT_EQ(calls.size(), 1u) << cases[row].text;
        const auto& call = std::any_cast<const CallRequest&>(calls[0].event);
        EXPECT_EQ(call.number, cases[row].number);
        EXPECT_EQ(call.extension, cases[row].extension);
    }
    // The e-mail column, and an empty number cell: nothing.
    main.received.clear();
    RightClick(list, CellPoint(list, 0, 4));
    RightClick(list, CellPoint(list, 0, 5));
    EXPECT_TRUE(Posted(UM_CALL_TO).empty());
}

TEST_F(PhoneBookTest, ExportWritesTheListInItsCurrentOrderByteForByte) {
    // The keys are pinned because they appear in the file's ID column. Each test has a fresh
    // folder, so numbering starts at 1.
    ASSERT_EQ(AddPerson({"Li", "Lei", "13900000002"}), "1");
    ASSERT_EQ(AddPerson({"Wu", "", "13900000001"}), "2");
    auto book = Open();
    ClickHeader(book->List(), 2);  // by mobile: 2 before 1
    const std::string path = dir + "/book.txt";
    book->SetFileChooser([&](QWidget*) { return QString::fromStdString(path); });
    book->SetMenuRunner(Choose(kBookExport));
    // The button opens a menu, the runner picks the text export from it, and the chooser then
    // supplies the path.
    QTest::mouseClick(Button(*book, "1032"), Qt::LeftButton);
    Settle(book->List());
    EXPECT_EQ(menu_.commands, (std::vector<std::uint32_t>{32794, 32795, 32796}));
    EXPECT_EQ(menu_.texts, (std::vector<QString>{"导出记录为文本文件", "导出为 vCard 文件", "导出为 CSV 文件"}));

    // A column is as wide as its longest text in GBK bytes, header included, plus three blanks,
    // even after the last one. 手机号码 takes 8 bytes and the numbers 11, so its header is followed by
    // 3 + 3 = 6 blanks.
    const auto b = [](int n) { return std::string(static_cast<std::size_t>(n), ' '); };
    // Widths 2, 2, 3, 11, 8, 10, 8, 4, 8: 56 + 27 dashes. The address cell is
    // three blanks, as the list shows it.
    const std::string expected =
        "ID" + b(3) + Gbk("姓") + b(3) + Gbk("名") + b(4) + Gbk("手机号码") + b(6) + Gbk("家庭电话") + b(3) +
        Gbk("E_mail地址") + b(3) + Gbk("工作电话") + b(3) + Gbk("地址") + b(3) + Gbk("邮政编码") + b(3) + "\r\n" +
        std::string(83, '-') + "\r\n" +
        "2" + b(4) + "Wu" + b(3) + b(6) + "13900000001" + b(3) + b(11) + b(13) + b(11) + b(7) + b(11) + "\r\n" +
        "1" + b(4) + "Li" + b(3) + "Lei" + b(3) + "13900000002" + b(3) + b(11) + b(13) + b(11) + b(7) + b(11) +
        "\r\n";
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PhoneBookTest, AnyTextIsListedAndExportedWithQuestionMarksOnlyInTheFile) {
    // The four escaped bytes are one emoji in UTF-8, which GBK cannot hold. The quotes and the SQL
    // after it must be kept as plain text.
    const std::string odd = "A\xF0\x9F\x98\x80\"'; DROP TABLE Contacts;--";
    const std::string longStreet(5000, 'x');
    const std::string key = AddPerson({"张", odd, "139", "", "", "", "", "", "", longStreet});
    auto book = Open();
    CRecordList& list = book->List();
    ASSERT_EQ(Rows(list), 1);
    EXPECT_EQ(Cell(list, 0, 1), odd);
    const std::string path = dir + "/odd.txt";
    book->SetFileChooser([&](QWidget*) { return QString::fromStdString(path); });
    book->Export();
    Settle(book->List());
    const std::string text = ReadFile(path);
    // One question mark for the whole character, not one for each of its four bytes.
    EXPECT_NE(text.find("A?\"'; DROP TABLE Contacts;--"), std::string::npos);
    EXPECT_NE(text.find(longStreet), std::string::npos);
    ContactRecord stored;
    ASSERT_EQ(ContactsTable.GetRecord(key, stored), 1);
    EXPECT_EQ(stored.FirstName, odd);
}

TEST_F(PhoneBookTest, ExportThatCannotBeWrittenSaysSoAndLeavesNoFile) {
    AddPerson({"张"});
    auto book = Open();
    // Two ways to fail: a path beneath a regular file cannot be created, and a folder cannot be
    // replaced by a file.
    std::ofstream(dir + "/plain") << "not a folder";
    std::filesystem::create_directory(dir + "/taken");
    for (const std::string path : {dir + "/plain/book.txt", dir + "/taken"}) {
        boxes.clear();
        book->SetFileChooser([&](QWidget*) { return QString::fromStdString(path); });
        book->Export();
        Settle(book->List());
        ASSERT_EQ(boxes.size(), 1u) << path;
        EXPECT_EQ(boxes[0], QStringLiteral("地址簿的导出文件创建失败，本次操作无效！"));
        EXPECT_EQ(boxIcons[0], QMessageBox::Critical);
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/taken"));
    EXPECT_TRUE(std::filesystem::is_empty(dir + "/taken"));
    EXPECT_EQ(ReadFile(dir + "/plain"), "not a folder");
    // Nothing left beside the targets either.
    std::vector<std::string> names;
    // Skips the database and names that begin like it. A temporary file left over from the export
    // would turn up here.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (!entry.path().filename().string().starts_with("db1.mdb")) names.push_back(entry.path().filename());
    // A directory is listed in no fixed order, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"plain", "taken"}));

    // Cancelled: no message, no file.
    boxes.clear();
    // An empty path is how the chooser reports a cancelled dialog.
    book->SetFileChooser([](QWidget*) { return QString(); });
    book->Export();
    Settle(book->List());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PhoneBookTest, ClosingTellsTheMainWindow) {
    auto book = Open();
    QTest::mouseClick(Button(*book, "1033"), Qt::LeftButton);
    // The count runs on through the test: button, Escape and close() must each post exactly one
    // message, giving 1, 2 and 3.
    EXPECT_EQ(Posted(UM_BOOK_CLOSED).size(), 1u);
    EXPECT_FALSE(book->isVisible());
    // Closing only hides the window. The object lives on and can be shown again.
    book->show();
    QTest::keyClick(book.get(), Qt::Key_Escape);
    EXPECT_EQ(Posted(UM_BOOK_CLOSED).size(), 2u);
    book->show();
    book->close();
    EXPECT_EQ(Posted(UM_BOOK_CLOSED).size(), 3u);
}

TEST_F(PhoneBookTest, ContactDialogInputRules) {
    CContactDlg dialog;
    dialog.show();
    // The letters are dropped and do not count towards the limit: 15 digits are typed and the
    // first 13 kept.
    QTest::keyClicks(dialog.Field(QStringLiteral("1030")), QStringLiteral("12ab3456789012345"));
    EXPECT_EQ(dialog.Field(QStringLiteral("1030"))->text(), QStringLiteral("1234567890123"));
    QTest::keyClicks(dialog.Field(QStringLiteral("1038")), QStringLiteral("1a2345678901"));
    EXPECT_EQ(dialog.Field(QStringLiteral("1038"))->text(), QStringLiteral("1234567890"));
    // Dash and star must get through, since dialling splits the extension off at them.
    QTest::keyClicks(dialog.Field(QStringLiteral("1031")), QStringLiteral("010-1234*56"));
    EXPECT_EQ(dialog.Field(QStringLiteral("1031"))->text(), QStringLiteral("010-1234*56"));

    // Twelve fields in, twelve out; the rest come out empty.
    ContactRecord full = Person{"张", "三", "139", "h", "w", "e", "c", "s", "t", "st", "100"}.Record();
    // The key is the twelfth field, beside the eleven of Person. It has to survive the form for
    // the record to come out equal.
    full.ContactId = "42";
    ContactRecord withExtras = full;
    withExtras.Notes = "n";
    withExtras.CompanyName = "co";
    withExtras.FaxNumber = "f";
    withExtras.SmsTime = "t";
    dialog.Fill(withExtras);
    EXPECT_EQ(dialog.Record(), full);
}

// The main window (420 x 560) at each corner of a screen whose bottom 30
// pixels are a panel, or partly off it; the phone book (1000 x 460) and a
// list (548 x 400) placed from its top corners.
struct Placement {
    // Here main is the main window's top left corner, and expected is where the top left corner of
    // the placed window should land.
    QSize screen;
    QPoint main;
    QSize window;
    QPoint expected;
};

TEST(AnchorPlacement, BesideTheMainWindowWhereItFitsAndAlwaysOnTheScreen) {
    // The strip is low enough to fit above or below the main window on the small screen, which the
    // list, at 400 high, is not.
    const QSize tiny(1024, 768), small(1280, 800), large(1920, 1080), book(1000, 460), list(548, 400), strip(548, 100);
    // First case: 860 pixels are free on the right, too few for 1000, so x is pulled back to 1280
    // - 1000 = 280. At y = 0 the book would cover 460 rows of the main window, at 770 - 460 = 310
    // only 250, so it goes to the bottom.
    const Placement cases[] = {
        // Neither side has room for the book on 1280: the roomier one, clamped,
        // at the height that covers the least of the main window.
        {small, {0, 0}, book, {280, 310}},
        {small, {860, 0}, book, {0, 310}},
        {small, {0, 210}, book, {280, 0}},
        {small, {860, 210}, book, {0, 0}},
        {small, {420, 100}, book, {280, 310}}, // was x = -580
        {small, {0, 0}, list, {420, 0}},
        {small, {860, 0}, list, {312, 0}},
        {small, {0, 210}, list, {420, 210}},
        {small, {860, 210}, list, {312, 210}},
        {small, {0, 700}, list, {420, 370}},    // main window hanging below the screen
        {small, {-300, 100}, list, {120, 100}}, // and off its left edge
        {large, {0, 0}, book, {420, 0}},
        {large, {1500, 0}, book, {500, 0}},
        {large, {0, 490}, book, {420, 490}},
        {large, {1500, 490}, book, {500, 490}},
        {large, {1500, 490}, list, {952, 490}},
        // 1024: no side has room for either; the main window in the middle
        // and at the corners.
        {tiny, {302, 104}, book, {24, 0}},
        {tiny, {0, 0}, book, {24, 278}},
        {tiny, {604, 178}, book, {0, 0}},
        {tiny, {302, 104}, list, {476, 0}},
        {tiny, {302, 104}, strip, {476, 0}}, // above the main window, covering none of it
        {tiny, {302, 0}, strip, {476, 638}}, // below it
    };
    for (const Placement& c : cases) {
        const QRect available(QPoint(0, 0), c.screen - QSize(0, 30));
        // The top right corner comes first, then the top left, then the main window's height,
        // which is needed to work out how much of it would be covered.
        const WindowAnchors at{c.main + QPoint(420, 0), c.main, 560};
        const QPoint pos = AnchoredPosition(c.window, at, available);
        const std::string where = std::to_string(c.screen.width()) + " wide, main at " + std::to_string(c.main.x()) +
                                  "," + std::to_string(c.main.y()) + ", window " + std::to_string(c.window.width()) +
                                  "x" + std::to_string(c.window.height());
        EXPECT_EQ(pos, c.expected) << where;
        // Checked apart from the expected position, so a wrong entry in the table cannot let a
        // window hang off the screen.
        EXPECT_TRUE(available.contains(QRect(pos, c.window))) << where;
    }
}

TEST(AnchorPlacement, AWindowBiggerThanTheScreenIsShrunkOntoIt) {
    // Uses the real screen, whose usable area need not start at 0,0, so the anchors are given
    // relative to its corner.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    // Larger by 300 in both directions, so no position alone could make it fit and its size has to
    // change.
    window.resize(available.size() + QSize(300, 300));
    PlaceAtAnchors(window, {available.topLeft() + QPoint(50, 50), available.topLeft() + QPoint(10, 50)});
    EXPECT_TRUE(available.contains(QRect(window.pos(), window.size()))) << "its whole frame within reach";
}

} // namespace
} // namespace nb::test
