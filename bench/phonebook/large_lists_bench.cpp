// Lists of a hundred thousand and a million rows on a real db1.mdb: a
// message history from opening to its first rows drawn and to every row
// counted, with the growth of the process's memory and the window thread's
// worst lateness meanwhile; the phone book of ten thousand and of a million
// entries opened, sorted by a column and exported to text, each to its end.
//
// Each benchmark measures its first run in a fresh process best, as freed
// memory stays with the process: run them one at a time, e.g.
//   QT_QPA_PLATFORM=offscreen ./bench_large_lists --benchmark_filter=HistoryOpen/1000000
#include "filled_store.h"
#include "gui/lists/phone_book_dlg.h"
#include "gui/lists/sms_inbox_dlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

using namespace nb;

namespace {

// One store per size, filled once per process.
const bench::FilledStore& StoreOf(int rows) {
    static std::map<int, std::unique_ptr<bench::FilledStore>> stores;
    auto& store = stores[rows];
    if (!store) store = std::make_unique<bench::FilledStore>(rows, rows);
    store->MakeCurrent();
    return *store;
}

double ResidentMb() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The window thread's worst lateness of a 10 ms timer while it lives.
class Heartbeat {
public:
    Heartbeat() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            worst_ = std::max<qint64>(worst_, clock_.restart() - 10);
        });
        clock_.start();
        timer_.start();
    }
    double WorstMs() {
        worst_ = std::max<qint64>(worst_, clock_.elapsed() - 10);
        return static_cast<double>(worst_);
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 worst_ = 0;
};

// Runs the window thread's events until `done`.
void RunUntil(const std::function<bool()>& done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

bool FirstRowDrawn(const QAbstractItemModel& m) {
    return m.rowCount() > 0 && !m.data(m.index(0, 0), Qt::DisplayRole).toString().isEmpty();
}

// Opening to the first rows drawn, then to every row counted.
template <class Dialog>
void MeasureOpening(benchmark::State& state, const std::function<Dialog*()>& open) {
    const int rows = static_cast<int>(state.range(0));
    StoreOf(rows);
    double first = 0, all = 0, growth = 0, worst = 0;
    for (auto _ : state) {
        const double before = ResidentMb();
        Heartbeat beat;
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<Dialog> dialog(open());
        dialog->show();
        const QAbstractItemModel& model = *dialog->List().model();
        RunUntil([&] { return FirstRowDrawn(model); });
        first = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        RunUntil([&] { return model.rowCount() >= rows; });
        all = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        growth = ResidentMb() - before;
        worst = beat.WorstMs();
        state.SetIterationTime(first / 1000.0);
    }
    state.counters["first_rows_ms"] = first;
    state.counters["all_rows_ms"] = all;
    state.counters["rss_growth_mb"] = growth;
    state.counters["worst_late_ms"] = worst;
}

void HistoryOpen(benchmark::State& state) {
    MeasureOpening<CSmsInboxDlg>(state, [] { return new CSmsInboxDlg(kNoWindow, {}, {}); });
}
BENCHMARK(HistoryOpen)->Arg(100000)->Arg(1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void PhoneBookOpen(benchmark::State& state) {
    MeasureOpening<CPhoneBookDlg>(state, [] { return new CPhoneBookDlg(kNoWindow, {}, {}); });
}
BENCHMARK(PhoneBookOpen)->Arg(10000)->Arg(1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

std::unique_ptr<CPhoneBookDlg> OpenedBook(int rows) {
    StoreOf(rows);
    auto book = std::make_unique<CPhoneBookDlg>(kNoWindow, WindowAnchors{});
    book->show();
    const QAbstractItemModel& model = *book->List().model();
    RunUntil([&] { return model.rowCount() >= rows && FirstRowDrawn(model); });
    return book;
}

// A sort by each of three columns in turn, each from the order the last left.
void PhoneBookSort(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    auto book = OpenedBook(rows);
    const double before = ResidentMb();
    Heartbeat beat;
    bool sorted = false;
    QObject::connect(book->List().model(), &QAbstractItemModel::layoutChanged, [&] { sorted = true; });
    int column = 0;
    for (auto _ : state) {
        sorted = false;
        book->Sort(column);
        RunUntil([&] { return sorted; });
        column = (column + 3) % 8;
    }
    state.counters["rss_growth_mb"] = ResidentMb() - before;
    state.counters["worst_late_ms"] = beat.WorstMs();
}
BENCHMARK(PhoneBookSort)->Arg(10000)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);

void PhoneBookExport(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    auto book = OpenedBook(rows);
    const std::string path = StoreOf(rows).dir() + "/book.txt";
    book->SetFileChooser([&](QWidget*) { return QString::fromStdString(path); });
    const double before = ResidentMb();
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(path);  // the last run's file, out of what is measured
        state.ResumeTiming();
        Heartbeat beat;
        book->Export();
        RunUntil([&] { return std::filesystem::exists(path); });
        worst = std::max(worst, beat.WorstMs());
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    state.counters["rss_growth_mb"] = ResidentMb() - before;
    state.counters["worst_late_ms"] = worst;
}
BENCHMARK(PhoneBookExport)->Arg(10000)->Arg(1000000)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
