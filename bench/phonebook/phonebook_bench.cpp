// The phone book with 10 000 entries (load, sort by a column, export to
// text) and a message history of 100 000 rows opening, on a real db1.mdb.
// Run offscreen: QT_QPA_PLATFORM=offscreen ./bench_phonebook
#include "gui/lists/phone_book_dlg.h"
#include "gui/lists/sms_inbox_dlg.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace nb;

namespace {

constexpr int kContacts = 10000;
constexpr int kHistoryRows = 100000;

struct Store {
    std::string dir;

    Store() {
        std::string pattern = (std::filesystem::temp_directory_path() / "nb3150-bookbench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        SetUpProcessTables(dir);
        std::vector<ContactRecord> none;
        int count = 0;
        ContactsTable.LoadAll(none, count);  // creates the file and its tables
        Fill("Contacts", kContacts);
        Fill("sms_get", kHistoryRows);
    }
    ~Store() { std::filesystem::remove_all(dir); }

    // One transaction on a connection of our own: the rows are the bench's
    // material, not what it measures.
    void Fill(const char* table, int rows) const {
        sqlite3* db = nullptr;
        sqlite3_open((dir + "/db1.mdb").c_str(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        const std::string sql = std::string("INSERT INTO ") + table +
                                " (LastName, FirstName, MobilePhone, HomePhone, WorkPhone, EmailAddress,"
                                " BusinessCountry, BusinessState, BusinessCity, BusinessStreet, PostalCode,"
                                " Notes, SmsTime) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)";
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        static const char* const surnames[] = {"张", "李", "王", "Smith", "欧阳", "zhao", "陈", "Lee"};
        for (int i = 0; i < rows; ++i) {
            const std::string n = std::to_string((i * 7919) % rows);
            const std::string texts[] = {surnames[i % 8], "名" + n, "139" + n, "010-" + n + "*1", "020" + n,
                                         "user" + n + "@example.cn", "中国", "省" + n, "市", "街道" + n + "号",
                                         n, "短信内容第" + n + "条", "2003-09-29,14:05"};
            for (int k = 0; k < 13; ++k) sqlite3_bind_text(st, k + 1, texts[k].c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

Store& TheStore() {
    static Store store;
    return store;
}

void BM_PhoneBookLoad(benchmark::State& state) {
    TheStore();
    CPhoneBookDlg book(kNoWindow, {}, {});
    for (auto _ : state) book.Reload();
    state.counters["rows"] = book.List().Rows().RowCount();
}
BENCHMARK(BM_PhoneBookLoad)->Unit(benchmark::kMillisecond);

void BM_PhoneBookSort(benchmark::State& state) {
    TheStore();
    CPhoneBookDlg book(kNoWindow, {}, {});
    int column = 0;
    for (auto _ : state) {
        book.Sort(column);
        column = (column + 1) % 8;  // each run meets a list in another order
    }
}
BENCHMARK(BM_PhoneBookSort)->Unit(benchmark::kMillisecond);

void BM_PhoneBookExport(benchmark::State& state) {
    const std::string path = TheStore().dir + "/book.txt";
    CPhoneBookDlg book(kNoWindow, {}, {});
    book.Sort(6);
    book.SetFileChooser([&](QWidget*) { return QString::fromStdString(path); });
    for (auto _ : state) book.Export();
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_PhoneBookExport)->Unit(benchmark::kMillisecond);

void BM_HistoryListOpen(benchmark::State& state) {
    TheStore();
    for (auto _ : state) {
        CSmsInboxDlg inbox(kNoWindow, {}, {});
        inbox.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(inbox.List().Rows().RowCount());
    }
}
BENCHMARK(BM_HistoryListOpen)->Unit(benchmark::kMillisecond);

// The table read alone, for telling the store's share of the opening from the window's.
void BM_HistoryTableRead(benchmark::State& state) {
    TheStore();
    for (auto _ : state) {
        std::vector<ContactRecord> rows;
        int count = 0;
        SmsGetTable.LoadAll(rows, count);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_HistoryTableRead)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
