// A list's reads over its kept connection: pages, sorts and exports that
// see the table as it is, and a kept connection that follows the file.
#include "core/store/list_export.h"
#include "core/store/list_order.h"
#include "core/store/list_reader.h"
#include "core/store/phone_book_export.h"
#include "core/store/record_cells.h"
#include "core/store/row_search.h"
#include "store_fixture.h"

#include <filesystem>

namespace nb::test {
namespace {

// Rows go in through the fixture's `contacts` and come out through a separate reader on the same
// file, so the tests also show that the reader sees what another connection has written.
class ListReaderTest : public StoreFixture {
protected:
    CListReader Book() { return CListReader(DbPath(), "Contacts", PhoneBookShape()); }
    static ContactRecord Person(std::string last, std::string first, std::string mobile, std::string state = "",
                                std::string city = "") {
        ContactRecord r;
        r.LastName = std::move(last);
        r.FirstName = std::move(first);
        r.MobilePhone = std::move(mobile);
        r.BusinessState = std::move(state);
        r.BusinessCity = std::move(city);
        return r;
    }
};

TEST_F(ListReaderTest, OpensWithTheFirstRowsThenEveryKeyAndReadsOnlyRowsStillThere) {
    for (int i = 0; i < 5; ++i) Add(Person("L" + std::to_string(i), "F", "139" + std::to_string(i), "省", "市"));
    CListReader reader = Book();
    std::vector<KeyedCells> first;
    // The callback gets the first two rows with their cells, while the return value holds the keys
    // of the whole table. A list can thus show something early and fetch the remaining cells by
    // key later.
    const std::vector<int> keys = reader.Open(2, [&](std::vector<KeyedCells> rows) { first = std::move(rows); });
    EXPECT_EQ(keys, (std::vector<int>{1, 2, 3, 4, 5}));
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1].key, 2);
    // The address is one cell joined from several columns. Its outer blanks stay although country
    // and street are empty here.
    EXPECT_EQ(first[1].cells, (Cells{"L1", "F", "1391", "", "", "", " 省 市 ", ""}));

    contacts.DeleteRecord("4");
    // Rows come back in the order asked for, and a key without a row is dropped instead of leaving
    // a gap. Asking for 5, 4, 1 gives two rows, so a caller must match them by key, not by
    // position.
    const std::vector<KeyedCells> read = reader.Read({5, 4, 1});
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].key, 5);
    EXPECT_EQ(read[1].key, 1);
    EXPECT_TRUE(failures.empty());
}

TEST_F(ListReaderTest, ASortKeepsTiesInTheOrderShownAndPutsVanishedRowsFirst) {
    Add(Person("b", "", "1"));         // 1
    Add(Person("A", "", "2"));         // 2
    Add(Person("a", "", "3"));         // 3
    Add(Person("张", "", "4"));        // 4
    Add(Person("x", "", "5", "北京", "海淀"));  // 5
    CListReader reader = Book();
    // Shown 3 before 2: the tie "A"/"a" keeps that order; 9 is in no table.
    const std::vector<int> shown = {4, 3, 9, 1, 2};
    // The result holds positions in `shown`, not keys. Position 2 is the vanished key 9, then 1
    // and 4 are "a" and "A" in their shown order, 3 is "b", and 0 is the Chinese name, which sorts
    // after ASCII.
    EXPECT_EQ(SortedOrder(reader, shown, 0, &EditedContactCells), (std::vector<int>{2, 1, 4, 3, 0}));
    // The address as edited: province and city together.
    Cells edited = EditedContactCells(Person("x", "", "5", "北京", "海淀"));
    // Unlike the loaded form checked in the first test, no blank stands between province and city,
    // so the same record can give two different address texts.
    EXPECT_EQ(edited[6], " 北京海淀 ");
}

TEST_F(ListReaderTest, TheTextExportIsTheListAsShownByteForByteWhateverItsSize) {
    // Last names of zero to six letters and numbers of growing length make the column widths
    // differ between rows.
    for (int i = 0; i < 300; ++i) Add(Person(std::string(static_cast<std::size_t>(i % 7), 'x'), "名", std::to_string(i * 37)));
    CListReader reader = Book();
    // An order of the list's own, a row the window holds, and a row the table lost.
    std::vector<int> shown;
    // Even keys from 300 down to 2 give 150 rows in an order other than the table's; key 1000,
    // which has no row, makes 151. Key 10 is among them and takes its cells from `held`.
    for (int k = 300; k >= 1; k -= 2) shown.push_back(k);
    shown.push_back(1000);
    const Cells held = {"手", "写", "1", "2", "e@x", "3", "一条很长的地址", "100000"};
    // A null pointer means the window holds no cells for that key, so the export has to take them
    // from the table.
    const auto heldOf = [&](int key) -> const Cells* { return key == 10 ? &held : nullptr; };
    const std::string path = dir.File("book.txt");
    ASSERT_EQ(ExportListText(reader, shown, heldOf, path), 1);

    // The expected text is built from single GetRecord calls, a different path from the export's
    // own reads. The lost key 1000 keeps its blank cells, so it still takes up a row.
    std::vector<ExportRow> expected;
    for (int key : shown) {
        ExportRow row;
        row.key = key;
        ContactRecord r;
        Cells cells = key == 10 ? held : Cells(kPhoneBookColumns);
        if (key != 10 && contacts.GetRecord(std::to_string(key), r) == 1) cells = LoadedContactCells(r);
        std::copy(cells.begin(), cells.end(), row.cells.begin());
        expected.push_back(row);
    }
    EXPECT_EQ(ReadWholeFile(path), PhoneBookText(expected));
}

TEST_F(ListReaderTest, AnExportThatCannotBeWrittenLeavesWhatWasThere) {
    Add(Person("张", "三", "139"));
    CListReader reader = Book();
    // A folder in the target's place cannot be replaced by a file, and the card export below aims
    // at a folder that does not exist. Both must give 0.
    std::filesystem::create_directory(dir.File("taken"));
    EXPECT_EQ(ExportListText(reader, {1}, [](int) { return nullptr; }, dir.File("taken")), 0);
    EXPECT_EQ(ExportCards(reader, true, dir.File("missing/book.vcf")), 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("taken")));
    std::vector<std::string> names;
    // The database and its side files share the prefix and are passed over. Anything else besides
    // "taken" would be a partly written file left behind.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        if (!entry.path().filename().string().starts_with("db1.mdb")) names.push_back(entry.path().filename());
    EXPECT_EQ(names, (std::vector<std::string>{"taken"}));
}

TEST_F(ListReaderTest, ASearchMatchesHeldRowsAsShownAndStoredRowsAsStored) {
    Add(Person("张", "三", "13900000001"));
    Add(Person("李", "四", "13900000002"));
    CListReader reader = Book();
    const Cells held = {"王", "五", "13900000003", "", "", "", "", ""};
    const auto heldOf = [&](int key) -> const Cells* { return key == -7 ? &held : nullptr; };
    const SearchCells looked = {{0, 1}, {2, 3, 5}, -1};
    // Results are positions in `keys`, so {0, 1, 2} stands for keys 2, -7 and 1. Key -7 has no row
    // in the table and can be found through `held` alone.
    const std::vector<int> keys = {2, -7, 1};
    // Too short for the index: every row, held ones as shown.
    EXPECT_EQ(MatchingRows(reader, "00", keys, heldOf, looked), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(MatchingRows(reader, "王", keys, heldOf, looked), (std::vector<std::size_t>{1}));
    // Through the index: only what the table holds.
    EXPECT_EQ(MatchingRows(reader, "13900000001", keys, heldOf, looked), (std::vector<std::size_t>{2}));
    // This number is in the held row but not in the table, so a search through the index finds
    // nothing.
    EXPECT_EQ(MatchingRows(reader, "13900000003", keys, heldOf, looked), (std::vector<std::size_t>{}));
}

TEST_F(ListReaderTest, AFailingStoreThrowsItsOwnTextAndTheNextReadOpensTheFileAnew) {
    Add(Person("张", "三", "139"));
    CListReader reader = Book();
    // Opens the connection first, so that the file is swapped beneath a reader already in use.
    EXPECT_EQ(reader.Read({1}).size(), 1u);
    std::filesystem::remove(DbPath());
    // The temporary stream closes at the end of this statement, so all 4096 bytes are in the file
    // before the next read.
    std::ofstream(DbPath()) << std::string(4096, 'g');
    try {
        reader.Read({1});
        ADD_FAILURE() << "a garbage file was read";
    } catch (const StoreError& e) {
        // This is SQLite's own wording, handed on unchanged in the exception.
        EXPECT_EQ(e.message, "file is not a database");
    }
    reader.Reset();
    std::filesystem::remove(DbPath());
    EXPECT_TRUE(reader.Read({1}).empty()) << "a fresh file has no rows";
}

TEST_F(ListReaderTest, ANumberLookUpKeepsItsConnectionAndFollowsAReplacedFile) {
    Add(Contact("Old", "13900000001"));
    ContactRecord found;
    ASSERT_EQ(contacts.FindByNumber("13900000001", found), 1);
    EXPECT_EQ(found.FirstName, "Old");
    // What was stored since is seen: the kept connection holds no old view.
    contacts.UpdateRecord([&] {
        ContactRecord renamed = found;
        renamed.FirstName = "Renamed";
        return renamed;
    }());
    ASSERT_EQ(contacts.FindByNumber("13900000001", found), 1);
    EXPECT_EQ(found.FirstName, "Renamed");
    // Another file put in its place, as a restore from a backup would.
    const std::string other = dir.File("other");
    std::filesystem::create_directory(other);
    // Built in a folder of its own so that both files have the same name and table. The number is
    // the same as well, which leaves the first name to tell which file answered.
    CDbTable replacement(other, "Contacts");
    std::string key;
    ASSERT_EQ(replacement.AddRecord(Contact("New", "13900000001"), key), 1);
    // The rename moves the main file alone, so the new row must already be in it and not in a side
    // file. The old -wal and -shm go next, because SQLite would take them as belonging to the file
    // now under that name.
    std::filesystem::rename(other + "/db1.mdb", DbPath());
    std::filesystem::remove(DbPath() + "-wal");
    std::filesystem::remove(DbPath() + "-shm");
    ASSERT_EQ(contacts.FindByNumber("13900000001", found), 1);
    EXPECT_EQ(found.FirstName, "New");
    // With no file at the path, a connection still holding the removed one would go on finding
    // "New". The look-up must give -1 instead, without a complaint.
    std::filesystem::remove(DbPath());
    EXPECT_EQ(contacts.FindByNumber("13900000001", found), -1);
    EXPECT_TRUE(failures.empty());
}

} // namespace
} // namespace nb::test
