// A message history of 100 000 rows read whole from its table, on a real
// db1.mdb beside a phone book of 10 000 entries. The lists' openings, the
// phone book's sort and export run to their end in bench_large_lists.
// Run offscreen: QT_QPA_PLATFORM=offscreen ./bench_phonebook
#include "filled_store.h"
#include "core/store/db_table.h"

#include <benchmark/benchmark.h>


using namespace nb;

namespace {

constexpr int kContacts = 10000;
constexpr int kHistoryRows = 100000;

const bench::FilledStore& TheStore() {
    static const bench::FilledStore store(kContacts, kHistoryRows);
    return store;
}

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
