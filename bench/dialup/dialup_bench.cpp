// The dial-up core's per-second and per-open work: the tick while
// connected, and joining a long usage table into its list lines.
#include "core/dialup/net_record_list.h"
#include "core/dialup/net_recorder.h"
#include "core/dialup/traffic_tick.h"

#include <benchmark/benchmark.h>

using namespace nb;

namespace {

// Two costs are measured without a modem or any waiting: one traffic tick on a simulated clock,
// and the joining of a generated usage table into list lines. The tick's state carries over from
// pass to pass, while the table is built once before timing starts.
void BM_TrafficTick(benchmark::State& state) {
    TrafficTickState tick;
    auto now = std::chrono::system_clock::now();
    StartTrafficTick(tick, now);
    TrafficSample sample;
    for (auto _ : state) {
        // Time and byte totals advance together, so each tick sees one second with 1200 bytes sent
        // and 15000 received.
        now += std::chrono::seconds(1);
        sample.bytesSent += 1200;
        sample.bytesReceived += 15000;
        benchmark::DoNotOptimize(TrafficTick(tick, now, sample));
    }
}
BENCHMARK(BM_TrafficTick);

// A year of daily two-hour connections: 48 rows a day.
std::vector<NetTimeRow> usageTable(int connections) {
    std::vector<NetTimeRow> rows;
    std::time_t t = 1704067200;
    for (int c = 0; c < connections; ++c, t += 86400) {
        std::time_t start = t;
        for (int r = 0; r < 48; ++r) {
            const std::time_t end = start + 150;
            rows.push_back({std::to_string(rows.size() + 1), NetRecordTimeText(start), NetRecordTimeText(end),
                            "180000", "2250000"});
            // Each row starts where the last ended: 48 rows of 150 s make 7200 s without a gap.
            start = end;
        }
    }
    return rows;
}

void BM_JoinNetRecords(benchmark::State& state) {
    const auto rows = usageTable(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto lines = JoinNetRecords(rows);
        for (const auto& l : lines) benchmark::DoNotOptimize(GroupDigits(l.received));
    }
    // Counts input rows, not joined lines: 365 connections give 17520 per pass.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows.size()));
}
BENCHMARK(BM_JoinNetRecords)->Arg(30)->Arg(365);

} // namespace

BENCHMARK_MAIN();
