// The phone book's vCard and CSV files: export of the whole book, import
// through a preview that writes nothing until it is confirmed.
#include "list_fixture.h"

#include "core/store/contact_cards.h"
#include "gui/lists/import_preview_dlg.h"
#include "gui/lists/phone_book_dlg.h"

#include <QPushButton>
#include <QRadioButton>

namespace nb::test {
namespace {

// Each test works on the phone book in the fixture's store, with the file dialog replaced by a
// fixed path.
class CardFilesTest : public ListFixture {
protected:
    // The chooser ignores whether it is asked to open or to save and returns the same path each
    // time. The path is copied into it, so a test changes what the next import reads by rewriting
    // the file, and needs a new dialog for another path.
    std::unique_ptr<CPhoneBookDlg> Open(const std::string& file) {
        auto book = std::make_unique<CPhoneBookDlg>(main.handle(), WindowAnchors{});
        book->SetCardFileChooser([file](QWidget*, bool, const QString&) { return QString::fromStdString(file); });
        return book;
    }
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::vector<ContactRecord> Book() {
        std::vector<ContactRecord> rows;
        int count = 0;
        ContactsTable.LoadAll(rows, count);
        // The keys are dropped so that stored records compare equal to ones built by hand or
        // parsed from a file, which carry none.
        for (ContactRecord& r : rows) r.ContactId.clear();
        return rows;
    }
    static ContactRecord Person(std::string last, std::string first, std::string mobile) {
        ContactRecord c;
        c.LastName = std::move(last);
        c.FirstName = std::move(first);
        c.MobilePhone = std::move(mobile);
        return c;
    }
};

TEST_F(CardFilesTest, ExportWritesTheWholeBookInEitherFormat) {
    ContactRecord zhang = Person("张", "三", "13800138000");
    // The comma makes the CSV field need quoting, and the emoji in the next entry takes four bytes
    // in UTF-8. Both have to survive the round trip checked at the end.
    zhang.BusinessStreet = "长安街, 1 号";
    Add(ContactsTable, zhang);
    Add(ContactsTable, Person("Smith", "Anna 😀", ""));
    const std::string path = dir + "/book";
    auto book = Open(path);
    book->OnCommand(kBookExportVCard);
    Settle(book->List());
    EXPECT_EQ(ReadFile(path + ".vcf"), WriteVCards(Book()));
    book->OnCommand(kBookExportCsv);
    Settle(book->List());
    EXPECT_EQ(ReadFile(path + ".csv"), WriteCsv(Book()));
    EXPECT_EQ(ReadContactFile(ReadFile(path + ".csv")).contacts, Book());
}

TEST_F(CardFilesTest, AnImportShowsWhatItWouldDoAndWritesOnlyWhenConfirmed) {
    ContactRecord known = Person("张", "三", "13800138000");
    Add(ContactsTable, known);
    const std::string path = dir + "/in.vcf";
    Write(path, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:张;三丰;;;\r\nTEL;TYPE=CELL:+86 138 0013 8000\r\n"
                "EMAIL:zhang@example.cn\r\nEND:VCARD\r\n"
                "BEGIN:VCARD\r\nVERSION:3.0\r\nN:李;四;;;\r\nTEL;TYPE=CELL:13900139000\r\nEND:VCARD\r\n"
                "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nEND:VCARD\r\n");
    auto book = Open(path);

    QString summary;
    QStringList reasons;
    WhenModal<CImportPreviewDlg>([&](CImportPreviewDlg& d) {
        summary = d.Summary();
        reasons = d.Reasons();
        d.reject();
    });
    book->Import();
    Settle(book->List());
    EXPECT_EQ(summary, QStringLiteral("新联系人：1\n号码与已有联系人相同：1\n无法导入：1"));
    EXPECT_EQ(reasons, QStringList{QStringLiteral("第 12 行：没有姓名和号码")});
    EXPECT_EQ(Book(), std::vector<ContactRecord>{known});  // cancelled: nothing written

    WhenModal<CImportPreviewDlg>([](CImportPreviewDlg& d) { d.ImportButton()->click(); });
    book->Import();
    Settle(book->List());
    std::vector<ContactRecord> after = Book();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].FirstName, "三");  // merged: only what the entry lacked
    EXPECT_EQ(after[0].EmailAddress, "zhang@example.cn");
    EXPECT_EQ(after[1].LastName, "李");
    EXPECT_EQ(Rows(book->List()), 2);

    // Skipping leaves the matching entry as it is.
    Write(path, "LastName,FirstName,MobilePhone,EmailAddress\r\n李,四,13900139000,li@example.cn\r\n");
    // The row repeats the number of 李四 and adds an e-mail address. Merging would store that
    // address, so an unchanged book shows that the choice to skip was followed.
    WhenModal<CImportPreviewDlg>([](CImportPreviewDlg& d) {
        d.findChild<QRadioButton*>(QStringLiteral("skip"))->setChecked(true);
        d.ImportButton()->click();
    });
    book->Import();
    Settle(book->List());
    EXPECT_EQ(Book(), after);
}

TEST_F(CardFilesTest, ABrokenFileIsToldOfAndWritesNothing) {
    const std::string path = dir + "/bad.vcf";
    // The first case gives its length, 16 bytes, because the literal contains zeros and would
    // otherwise end after the first 8. The second is 10 bytes over the size limit.
    const struct {
        std::string bytes;
        const char* message;
    } cases[] = {
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "这不是文本文件，没有导入任何内容。"},
        {std::string(kMaxCardFileBytes + 10, 'a'), "文件太大，不是电话簿文件，没有导入任何内容。"},
        {"a;b;c\r\n1;2;3\r\n", "CSV 文件的第一行没有可识别的字段名，没有导入任何内容。"},
        {"", "文件中没有联系人。"},
    };
    auto book = Open(path);
    for (const auto& c : cases) {
        Write(path, c.bytes);
        // Emptied for each case, so the one box counted below belongs to this file.
        boxes.clear();
        book->Import();
        Settle(book->List());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], QString::fromUtf8(c.message));
    }
    auto missing = Open(dir + "/no-such-file.vcf");
    boxes.clear();
    missing->Import();
    Settle(missing->List());
    EXPECT_EQ(boxes, std::vector<QString>{QStringLiteral("无法读取这个文件，没有导入任何内容。")});
    EXPECT_TRUE(Book().empty());
}

} // namespace
} // namespace nb::test
