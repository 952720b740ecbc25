// Lists of a million rows: the window's thread keeps beating while a
// message history opens and while the phone book opens and sorts, and the
// rows it shows are the store's.
#include "list_fixture.h"

#include "gui/lists/phone_book_dlg.h"
#include "gui/lists/sms_inbox_dlg.h"

#include <QElapsedTimer>
#include <sqlite3.h>

namespace nb::test {
namespace {

constexpr int kRows = 1000000;
constexpr qint64 kLooseBoundMs = 250;

// The worst lateness of a 10 ms timer on the window's thread, as the
// program's own heartbeat measures it.
class Heartbeat {
public:
    Heartbeat() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { worst_ = std::max(worst_, clock_.restart() - 10); });
        clock_.start();
        timer_.start();
    }
    qint64 WorstMs() const { return std::max(worst_, clock_.elapsed() - 10); }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 worst_ = 0;
};

class LargeListsTest : public ListFixture {
protected:
    // A million rows in one statement: row i is named "名<i>" with the
    // mobile number 139<i>, the surnames taking turns.
    void Fill(const char* table) {
        std::vector<ContactRecord> none;
        int count = 0;
        ContactsTable.LoadAll(none, count);  // the file with its tables
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir + "/db1.mdb").c_str(), &db), SQLITE_OK);
        const std::string sql =
            std::string("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ") +
            std::to_string(kRows) + ") INSERT INTO " + table +
            " (LastName, FirstName, MobilePhone, Notes, SmsTime)"
            " SELECT CASE i % 3 WHEN 0 THEN '张' WHEN 1 THEN 'li' ELSE 'Wang' END, '名' || i, '139' || i,"
            " 'text ' || i, '2026-12-18,10:00' FROM n";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    template <class Dialog>
    void OpenAndWait(Dialog& dialog, qint64& worst) {
        Heartbeat beat;
        dialog.show();
        Settle(dialog.List());
        worst = beat.WorstMs();
    }
};

TEST_F(LargeListsTest, AMillionMessagesOpenWhileTheWindowKeepsBeating) {
    Fill("sms_get");
    CSmsInboxDlg inbox(main.handle(), {});
    qint64 worst = -1;
    OpenAndWait(inbox, worst);
    std::cout << "[ heartbeat ] history of " << kRows << " rows opening: worst lateness " << worst << " ms\n";
    EXPECT_LE(worst, kLooseBoundMs);
    CRecordList& list = inbox.List();
    ASSERT_EQ(Rows(list), kRows);
    EXPECT_EQ(CellsOf(list, 0), (std::vector<std::string>{"1391", "li名1", "text 1", "2026-12-18,10:00"}));
    EXPECT_EQ(Cell(list, kRows - 1, 0), "139" + std::to_string(kRows));
    EXPECT_TRUE(list.StoreErrorText().isEmpty());
}

TEST_F(LargeListsTest, AMillionContactsOpenAndSortWhileTheWindowKeepsBeating) {
    Fill("Contacts");
    CPhoneBookDlg book(main.handle(), {});
    qint64 worst = -1;
    OpenAndWait(book, worst);
    std::cout << "[ heartbeat ] phone book of " << kRows << " rows opening: worst lateness " << worst << " ms\n";
    EXPECT_LE(worst, kLooseBoundMs);
    CRecordList& list = book.List();
    ASSERT_EQ(Rows(list), kRows);

    Heartbeat beat;
    book.Sort(0);  // 'li' before 'Wang' before 张, each in key order
    Settle(list);
    worst = beat.WorstMs();
    std::cout << "[ heartbeat ] phone book of " << kRows << " rows sorting: worst lateness " << worst << " ms\n";
    EXPECT_LE(worst, kLooseBoundMs);
    EXPECT_EQ(list.Rows().Key(0), 1);
    EXPECT_EQ(list.Rows().Key(1), 4);
    EXPECT_EQ(Cell(list, kRows / 3, 0), "li");
    EXPECT_EQ(Cell(list, kRows / 3 + 1, 0), "Wang");
    EXPECT_EQ(Cell(list, kRows - 1, 0), "张");
    EXPECT_EQ(list.Rows().Key(kRows - 1), kRows - 1);
}

} // namespace
} // namespace nb::test
