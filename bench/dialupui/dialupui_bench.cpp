// What the dial-up windows cost while a connection runs and when the usage
// records open: the speed window's picture, redrawn every second, and the
// list of a year of daily connections of three rows each.
#include "gui/lists/net_record_dlg.h"
#include "gui/pages/speed_graph.h"
#include "core/store/net_time_table.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

void BM_SpeedGraphDraw(benchmark::State& state) {
    nb::CSpeedGraph graph;
    for (int i = 0; i < nb::CSpeedGraph::kBars; ++i) graph.AddSample({i % 23, (i * 7) % 19, 3600 + i});
    for (auto _ : state) benchmark::DoNotOptimize(graph.Draw());
}
BENCHMARK(BM_SpeedGraphDraw)->Unit(benchmark::kMicrosecond);

std::string stamp(int day, int second) {
    char text[32];
    std::snprintf(text, sizeof text, "2024:%02d:%02d,10:%02d:%02d", day / 28 % 12 + 1, day % 28 + 1, second / 60,
                  second % 60);
    return text;
}

void BM_UsageRecordsOpen(benchmark::State& state) {
    QTemporaryDir dir;
    nb::CNetTimeTable table(dir.path().toStdString());
    for (int day = 0; day < 365; ++day)
        for (int row = 0; row < 3; ++row)
            table.Append({"", stamp(day, row * 150), stamp(day, (row + 1) * 150), "123456", "7654321"});
    // To the rows shown: they are read on the store's worker.
    for (auto _ : state) {
        nb::CNetRecordDlg dlg(nb::kNoWindow, {}, QString(), dir.path().toStdString());
        while (dlg.Loading()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        benchmark::DoNotOptimize(dlg.lineCount());
    }
}
BENCHMARK(BM_UsageRecordsOpen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
