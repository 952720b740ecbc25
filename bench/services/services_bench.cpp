// Parser throughput on a full receive buffer, and whole exchanges over a pty
// against the simulated card compared with the time their bytes would take
// on the card's line (115200 baud, 10 bits a byte).
#include "cardsim/sim_card.h"
#include "modem/modem_port.h"
#include "services/signal_query.h"
#include "services/sms_reader.h"
#include "services/sms_record_parser.h"
#include "services/sms_replies.h"
#include "services/status_replies.h"
#include "services/unsolicited_lines.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace nb {
namespace {
using namespace std::chrono_literals;

constexpr double kWireBytesPerSecond = 115200.0 / 10.0;

// The buffer as it looks when the answer arrives last: other traffic the
// client has not consumed (a few exchanges and rings), then the answer.
std::vector<std::uint8_t> fullBuffer(const std::string& answer) {
    constexpr std::size_t size = 512;
    std::string filler;
    while (filler.size() + answer.size() < size) filler += "\r\n+VOL: 2\r\n\r\nOK\r\n\r\nRING\r\n";
    filler.resize(size - answer.size());
    const std::string all = filler + answer;
    return {all.begin(), all.end()};
}

template <class Parse>
void parserBench(benchmark::State& state, const std::string& answer, Parse parse) {
    const auto buffer = fullBuffer(answer);
    for (auto _ : state) benchmark::DoNotOptimize(parse(buffer.data(), static_cast<int>(buffer.size())));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(buffer.size()));
}

void BM_ParseCsq(benchmark::State& state) {
    std::string value;
    parserBench(state, "\r\n+CSQ: 31, 99\r\n\r\nOK\r\n",
                [&value](const std::uint8_t* b, int n) { return ParseCsqAnswer(b, n, value); });
}
BENCHMARK(BM_ParseCsq);

void BM_ParseSmsc(benchmark::State& state) {
    parserBench(state, "\r\n+SMSC: 3\r\n\r\nOK\r\n", [](const std::uint8_t* b, int n) { return ParseSmscAnswer(b, n); });
}
BENCHMARK(BM_ParseSmsc);

void BM_ParseSmss(benchmark::State& state) {
    parserBench(state, "\r\n+SMSS: 1\r\n\r\nOK\r\n", [](const std::uint8_t* b, int n) { return ParseSmssAnswer(b, n); });
}
BENCHMARK(BM_ParseSmss);

void BM_ParseRecord(benchmark::State& state) {
    const std::string body(140, 'x');
    std::string record = "\x07\x04";
    record += std::string(",\x00\x02\x0b", 4) + "13800138000";
    record += std::string(",\x00\x10\x02\x00", 5) + "4";
    record += std::string(",\x00\x20\x0c", 4) + "200309291405";
    record += std::string(",\x00\x08", 3) + static_cast<char>(body.size()) + body + "\r\nOK\r\n";
    SmsRecord r;
    parserBench(state, record, [&r](const std::uint8_t* b, int n) { return ParseSmsRecord(b, n, r).status; });
}
BENCHMARK(BM_ParseRecord);

void BM_FindRingAndCallerId(benchmark::State& state) {
    CallerText caller;
    int length = 0;
    parserBench(state, "\r\nRING\r\n\r\nCNI: 13800138000\r\n", [&](const std::uint8_t* b, int n) {
        return FindRingLine(b, n) + FindCallerIdLine(b, n, caller, length);
    });
}
BENCHMARK(BM_FindRingAndCallerId);

struct Line {
    cardsim::SimCard card;
    CModemPort port;
    Line() {
        if (!card.Start() || port.Open(card.SlavePath()) != 1) throw std::runtime_error("no pty");
    }
};

void reportWire(benchmark::State& state, int bytes) {
    state.counters["wire_ms"] = bytes * 1000.0 / kWireBytesPerSecond;
    state.counters["bytes"] = bytes;
}

void BM_StatusPollOverPty(benchmark::State& state) {
    Line line;
    CSignalQuery query(line.port);
    for (auto _ : state) {
        Worker w = query.StartThread();
        if (!w.WaitFor(10s) || query.Result().status != 1) state.SkipWithError("no answer");
    }
    // "AT+CSQ?" CR LF, then CR LF "+CSQ: 31, 99" CR LF CR LF "OK" CR LF.
    reportWire(state, 9 + 22);
}
BENCHMARK(BM_StatusPollOverPty)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MessageReadOverPty(benchmark::State& state) {
    Line line;
    CSmsReader reader(line.port);
    const std::string text(70, 'x');
    for (auto _ : state) {
        state.PauseTiming();
        cardsim::StoredMessage m;
        m.number = "13800138000";
        m.text = text;
        m.timestamp = "200309291405";
        line.card.Store(m);
        state.ResumeTiming();
        reader.Start();
        if (!reader.WaitFor(10s) || reader.record().dataLength != 140) state.SkipWithError("no message");
    }
    const int commands = 13 + 10 + 9;       // AT+FSET=204, at+smsc?, at+smsr with CR LF
    const int answers = 21 + 18;            // +FSET and +SMSC answers
    const int record = 2 + 15 + 6 + 16 + 4 + 140 + 6;
    reportWire(state, commands + answers + record);
}
BENCHMARK(BM_MessageReadOverPty)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace nb

BENCHMARK_MAIN();
