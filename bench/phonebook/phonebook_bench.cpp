// The phone book with 10 000 entries (load, sort by a column, export to
// text) and a message history of 100 000 rows opening, on a real db1.mdb.
// Run offscreen: QT_QPA_PLATFORM=offscreen ./bench_phonebook
#include "filled_store.h"
#include "gui/lists/phone_book_dlg.h"
#include "gui/lists/sms_inbox_dlg.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

using namespace nb;

namespace {

constexpr int kContacts = 10000;
constexpr int kHistoryRows = 100000;

const bench::FilledStore& TheStore() {
    static const bench::FilledStore store(kContacts, kHistoryRows);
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
    const std::string path = TheStore().dir() + "/book.txt";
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
