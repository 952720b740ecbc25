// Parser throughput on a full receive buffer, and whole exchanges over a pty
// against the simulated card compared with the time their bytes would take
// on the card's line (115200 baud, 10 bits a byte).
#include "cardsim/sim_card.h"
#include "core/card/modem_port.h"
#include "core/card/signal_query.h"
#include "core/card/sms_reader.h"
#include "core/store/sms_spool_slot.h"
#include "core/card/sms_record_parser.h"
#include "core/card/sms_replies.h"
#include "core/card/status_replies.h"
#include "core/card/unsolicited_lines.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// A folder of its own for the spool that message reads write.
struct SpoolFolder {
    std::string path;
    SpoolFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "nb3150-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no folder");
        path = pattern;
    }
    ~SpoolFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string File() const { return path + "/" + kSpoolFileName; }
};

cardsim::StoredMessage someMessage(const std::string& text) {
    cardsim::StoredMessage m;
    m.number = "13800138000";
    m.text = text;
    m.timestamp = "200309291405";
    return m;
}

// Bytes in the spool's slot so far.
std::size_t slotBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    std::string time;
    std::string bytes;
    std::size_t most = 0;
    while (std::getline(in, line))
        if (CSpoolSlot::FromLine(line, time, bytes)) most = std::max(most, bytes.size());
    return most;
}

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
    SpoolFolder folder;
    CSmsReader reader(line.port);
    reader.SetSpoolFile(folder.File());
    const std::string text(70, 'x');
    for (auto _ : state) {
        state.PauseTiming();
        line.card.Store(someMessage(text));
        std::remove(folder.File().c_str());
        state.ResumeTiming();
        reader.Start();
        if (!reader.WaitFor(10s) || reader.recordBytes().empty()) state.SkipWithError("no message");
    }
    const int commands = 13 + 10 + 9;       // AT+FSET=204, at+smsc?, at+smsr with CR LF
    const int answers = 21 + 18;            // +FSET and +SMSC answers
    const int record = 2 + 15 + 6 + 16 + 4 + 140 + 6;
    reportWire(state, commands + answers + record);
}
BENCHMARK(BM_MessageReadOverPty)->Unit(benchmark::kMillisecond)->UseRealTime();

// The card has dropped a message once it sends it; until its first byte is
// in the spool a kill loses it. Measured from the card's write of the record
// to the spool holding a byte of it.
void BM_RecordToSpool(benchmark::State& state) {
    Line line;
    SpoolFolder folder;
    CSmsReader reader(line.port);
    reader.SetSpoolFile(folder.File());
    using Clock = std::chrono::steady_clock;
    std::atomic<Clock::rep> sentAt{0};
    line.card.SetTrafficLog([&sentAt](std::string_view text) {
        if (text.rfind("<-- ", 0) == 0 && text.find("13800138000") != std::string_view::npos)
            sentAt = Clock::now().time_since_epoch().count();
    });
    for (auto _ : state) {
        line.card.Store(someMessage("x"));
        std::remove(folder.File().c_str());
        sentAt = 0;
        reader.Start();
        const auto limit = Clock::now() + 10s;
        while (slotBytes(folder.File()) == 0 && Clock::now() < limit) {
        }
        const auto filledAt = Clock::now().time_since_epoch().count();
        if (!reader.WaitFor(10s) || sentAt == 0 || filledAt < sentAt) {
            state.SkipWithError("no record");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::duration(filledAt - sentAt)).count());
    }
}
BENCHMARK(BM_RecordToSpool)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
} // namespace nb

BENCHMARK_MAIN();
