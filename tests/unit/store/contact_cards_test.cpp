// vCard and CSV: round trips of awkward texts, cards as phones, desktop
// address books and web mail write them, and files that are not what they
// claim.
#include "core/platform/text_codec.h"
#include "core/store/contact_cards.h"

#include <gtest/gtest.h>

namespace nb {

// Readable failures: the fields a card carries.
void PrintTo(const ContactRecord& c, std::ostream* os) {
    *os << "{" << c.LastName << "|" << c.FirstName << "|m " << c.MobilePhone << "|h " << c.HomePhone << "|w "
        << c.WorkPhone << "|" << c.EmailAddress << "|" << c.BusinessStreet << "|" << c.BusinessCity << "|"
        << c.BusinessState << "|" << c.PostalCode << "|" << c.BusinessCountry << "}";
}

namespace {

// Fields not passed in stay empty. The tests compare whole records, so a reader that puts a value
// into a wrong field is caught too.
ContactRecord Person(std::string last, std::string first, std::string mobile) {
    ContactRecord c;
    c.LastName = std::move(last);
    c.FirstName = std::move(first);
    c.MobilePhone = std::move(mobile);
    return c;
}

// Contacts full of characters the formats use themselves: semicolons, commas, quotes, a backslash
// and a line break, plus emoji beyond the basic plane. The last one has a first name and nothing
// else, which is enough to be kept.
std::vector<ContactRecord> AwkwardBook() {
    ContactRecord a = Person("张", "三丰", "13800138000");
    a.WorkPhone = "010-6552 1234*88";
    a.HomePhone = "+86 21 5555 0000";
    a.EmailAddress = "zhang@example.cn";
    a.BusinessCountry = "中国";
    a.BusinessState = "北京";
    a.BusinessCity = "北京";
    a.BusinessStreet = "长安街 1 号; 2 楼, \"东\" 门\n后院";
    a.PostalCode = "100000";
    ContactRecord b = Person("O'Neil, \"Jr\"", "Mary\\Ann 😀🎉", "13900139000");
    // 200 + 24 + 100 = 324 bytes in UTF-8, so with lines of at most 75 bytes the street needs five
    // or more, and multi-byte characters sit among the text to be folded.
    b.BusinessStreet = std::string(200, 'x') + "街道很长很长很长" + std::string(100, 'y');
    ContactRecord c = Person("", "只有名字", "");
    return {a, b, c};
}

TEST(ContactCardsTest, ABookComesBackWholeFromBothFormats) {
    const std::vector<ContactRecord> book = AwkwardBook();
    const std::string vcf = WriteVCards(book);
    // Steps from one CRLF to the next; end - at is the line's length in bytes without its line
    // break, and adding 2 moves past it.
    for (std::size_t at = 0, end; (end = vcf.find("\r\n", at)) != std::string::npos; at = end + 2)
        EXPECT_LE(end - at, 75u) << "a line is not folded";
    const CardFile fromVcf = ReadVCards(vcf);
    EXPECT_EQ(fromVcf.error, CardFileError::None);
    EXPECT_TRUE(fromVcf.refused.empty());
    EXPECT_EQ(fromVcf.contacts, book);

    const CardFile fromCsv = ReadCsv(WriteCsv(book));
    EXPECT_EQ(fromCsv.error, CardFileError::None);
    EXPECT_TRUE(fromCsv.refused.empty());
    EXPECT_EQ(fromCsv.contacts, book);
    // No format is passed in, so ReadContactFile has to tell vCard from CSV by the content.
    EXPECT_EQ(ReadContactFile(vcf).contacts, book);
    EXPECT_EQ(ReadContactFile(WriteCsv(book)).contacts, book);
}

// The description goes into the failure message, since the samples share one loop.
struct Sample {
    const char* what;
    std::string file;
    std::vector<ContactRecord> expected;
};

TEST(ContactCardsTest, CardsAsOtherProgramsWriteThemAreRead) {
    ContactRecord phone = Person("王", "芳", "13912345678");
    phone.HomePhone = "021-5555-0000";
    // Mobile numbers come out normalised, others as written: "155 1234 5678" is expected as
    // 15512345678, while the work number keeps its brackets, spaces and dash. In the web mail
    // sample the mobile number loses its +86 as well.
    ContactRecord desktop = Person("Appleseed", "John", "15512345678");
    desktop.WorkPhone = "+1 (408) 555-0100";
    desktop.EmailAddress = "john@example.com";
    desktop.BusinessStreet = "1 Infinite Loop";
    desktop.BusinessCity = "Cupertino";
    desktop.BusinessState = "CA";
    desktop.PostalCode = "95014";
    desktop.BusinessCountry = "USA";
    ContactRecord web = Person("李", "雷", "13600000000");
    web.EmailAddress = "lilei@mail.example";
    web.HomePhone = "010-12345678";
    ContactRecord modern = Person("Doe", "Jane", "13712345678");
    modern.WorkPhone = "+1-555-555-5555";
    ContactRecord gbk = Person("赵", "四", "13812341234");
    std::string gbkName = Utf8ToGbk("赵;四").value();
    std::string qp;
    // Encodes each byte as =XX but leaves the semicolon bare, because it separates last and first
    // name. The test on single bytes works since the second byte of a GBK character starts at 0x40
    // and so cannot be 0x3B. The unsigned type keeps bytes above 0x7F from being printed as
    // negative numbers.
    for (unsigned char ch : gbkName) {
        // Room for the equals sign, two hex digits and the closing zero.
        char buf[4];
        std::snprintf(buf, sizeof buf, "=%02X", ch);
        qp += ch == ';' ? std::string(";") : std::string(buf);
    }
    const Sample samples[] = {
        {"a phone's vCard 2.1, quoted-printable UTF-8 with a soft line break",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E7=8E=8B;=E8=8A=\r\n=B3;;;\r\n"
         "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E7=8E=8B=E8=8A=B3\r\nTEL;CELL;PREF:13912345678\r\n"
         "TEL;HOME:021-5555-0000\r\nEND:VCARD\r\n",
         {phone}},
        {"a phone's vCard 2.1 in GBK", "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=GB2312;QUOTED-PRINTABLE:" + qp +
                                           "\r\nTEL;CELL:13812341234\r\nEND:VCARD\r\n",
         {gbk}},
        {"a desktop address book's vCard 3.0 with groups and folded lines",
         "BEGIN:VCARD\nVERSION:3.0\nN:Appleseed;John;;;\nFN:John Appleseed\n"
         "item1.EMAIL;type=INTERNET;type=pref:john@exam\n ple.com\nTEL;type=CELL;type=VOICE;type=pref:155 1234 5678\n"
         "TEL;type=WORK;type=VOICE:+1 (408) 555-0100\n"
         "item2.ADR;type=WORK;type=pref:;;1 Infinite Loop;Cupertino;CA;95014;USA\nitem2.X-ABLabel:_$!<Work>!$_\n"
         "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQ\n AAAQABAAD\nEND:VCARD\n",
         {desktop}},
        {"a web mail service's vCard 3.0",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:李雷\r\nN:李;雷;;;\r\nEMAIL;TYPE=INTERNET;TYPE=HOME:lilei@mail.example\r\n"
         "TEL;TYPE=CELL:+86 136 0000 0000\r\nTEL;TYPE=HOME:010-12345678\r\nNOTE:Imported\\, twice\r\n"
         "CATEGORIES:myContacts\r\nEND:VCARD\r\n",
         {web}},
        {"a vCard 4.0 with tel: values and quoted types",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Jane Doe\r\nN:Doe;Jane;;;\r\n"
         "TEL;VALUE=uri;TYPE=\"cell,voice\":tel:13712345678\r\nTEL;VALUE=uri;TYPE=work:tel:+1-555-555-5555\r\n"
         "END:VCARD\r\n",
         {modern}},
        {"a card with only a formatted name", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:孙悟空\r\nEND:VCARD\r\n",
         {Person("", "孙悟空", "")}},
    };
    for (const Sample& s : samples) {
        const CardFile read = ReadVCards(s.file);
        EXPECT_EQ(read.error, CardFileError::None) << s.what;
        // Properties without a field of their own, such as PHOTO, NOTE or X-ABLabel, are passed
        // over and do not count as refusals.
        EXPECT_TRUE(read.refused.empty()) << s.what;
        EXPECT_EQ(read.contacts, s.expected) << s.what;
    }
}

TEST(ContactCardsTest, BadFilesAreRefusedWholeOrCardByCard) {
    // The explicit length of 14 (11 letters and signs plus 3 control bytes) keeps the zero byte,
    // at which a plain literal would end.
    EXPECT_EQ(ReadVCards(std::string("BEGIN:VCARD\0\x01\x02", 14)).error, CardFileError::Binary);
    EXPECT_EQ(ReadCsv(std::string(kMaxCardFileBytes + 1, 'a')).error, CardFileError::TooBig);
    EXPECT_EQ(ReadCsv("\xff\xfe\xfd\xfc").error, CardFileError::NotUtf8);
    EXPECT_EQ(ReadVCards(" \r\n\r\n").error, CardFileError::Empty);
    EXPECT_EQ(ReadCsv("foo,bar\r\n1,2\r\n").error, CardFileError::NoHeader);

    // Cut short, empty, outside any card: each counted with its line, the
    // good card kept.
    const CardFile vcf = ReadVCards("garbage line\r\nBEGIN:VCARD\r\nN:;;;;\r\nTEL:\r\nEND:VCARD\r\n"
                                    "BEGIN:VCARD\r\nFN:好人\r\nTEL:10086\r\nEND:VCARD\r\nBEGIN:VCARD\r\nFN:半张");
    EXPECT_EQ(vcf.error, CardFileError::None);
    ASSERT_EQ(vcf.contacts.size(), 1u);
    EXPECT_EQ(vcf.contacts[0].FirstName, "好人");
    // A TEL without any type is taken as the mobile number, even a short one like 10086.
    EXPECT_EQ(vcf.contacts[0].MobilePhone, "10086");
    ASSERT_EQ(vcf.refused.size(), 3u);
    EXPECT_EQ(vcf.refused[0].line, 1);
    EXPECT_EQ(vcf.refused[0].why, CardRefusal::BadLine);
    EXPECT_EQ(vcf.refused[1].line, 2);
    EXPECT_EQ(vcf.refused[1].why, CardRefusal::NoNameOrNumber);
    EXPECT_EQ(vcf.refused[2].line, 10);
    EXPECT_EQ(vcf.refused[2].why, CardRefusal::CutShort);

    const CardFile csv = ReadCsv("姓,名,手机号码\r\n张,三,13800138000\r\n,,\r\n李,四\r\n\"王,\"\"五\"\"\",x,\"139\n00\"\r\n"
                                 "赵,\"六,13700000000\r\n");
    // Kept are 张 and the quoted row, in which doubled quotes stand for one and the comma is part
    // of the name. The row of bare commas has the right columns but no content, and "李,四" has two
    // columns instead of three.
    ASSERT_EQ(csv.contacts.size(), 2u);
    EXPECT_EQ(csv.contacts[1].LastName, "王,\"五\"");
    EXPECT_EQ(csv.contacts[1].HomePhone, "139\n00");  // no mobile number: kept where anything goes
    ASSERT_EQ(csv.refused.size(), 3u);
    EXPECT_EQ(csv.refused[0].why, CardRefusal::NoNameOrNumber);
    EXPECT_EQ(csv.refused[1].why, CardRefusal::WrongColumns);
    EXPECT_EQ(csv.refused[1].line, 4);
    EXPECT_EQ(csv.refused[2].why, CardRefusal::CutShort);
    EXPECT_EQ(csv.refused[2].line, 7);
}

TEST(ContactCardsTest, AnImportMatchesByAnyNumberAndMergesOnlyEmptyFields) {
    ContactRecord existing = Person("张", "三", "13800138000");
    existing.ContactId = "7";
    existing.EmailAddress = "old@example.cn";
    // The same number as the existing contact once +86 and the dashes are ignored; the differing
    // first name does not prevent the match.
    ContactRecord same = Person("张", "三丰", "+86 138-0013-8000");
    same.EmailAddress = "new@example.cn";
    same.BusinessCity = "北京";
    const ContactRecord fresh = Person("李", "四", "13900139000");
    const ImportPlan plan = PlanImport({existing}, {same, fresh});
    ASSERT_EQ(plan.matches.size(), 1u);
    EXPECT_EQ(plan.matches[0].existing.ContactId, "7");
    EXPECT_EQ(plan.fresh, std::vector<ContactRecord>{fresh});
    // The stored contact wins wherever it has a value, so its key, first name and e-mail address
    // stay. The city was empty and is taken from the import.
    const ContactRecord merged = Merged(existing, same);
    EXPECT_EQ(merged.ContactId, "7");
    EXPECT_EQ(merged.FirstName, "三");
    EXPECT_EQ(merged.EmailAddress, "old@example.cn");
    EXPECT_EQ(merged.BusinessCity, "北京");
}

} // namespace
} // namespace nb
