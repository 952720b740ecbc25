// Fan-out, token search and one "AT" probe over a pseudo-terminal.
#include "../../tests/e2e/modem/pty_pair.h"
#include "../../tests/unit/card/test_client.h"
#include "core/card/at_probe.h"
#include "core/card/command_queue.h"
#include "core/card/client_list.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace nb {
namespace {

void FanOut(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    ClientList list;
    std::vector<std::unique_ptr<test::TestClient>> all;
    for (int i = 0; i < clients; ++i) {
        all.push_back(std::make_unique<test::TestClient>());
        list.Register(all.back()->descriptor);
    }
    std::uint8_t chunk[80];
    std::memset(chunk, 'x', sizeof chunk);
    // Clients that keep pace: each holds a few chunks and takes one away
    // for every one delivered.
    for (int i = 0; i < 4; ++i) list.Deliver(chunk, 80);
    for (auto _ : state) {
        list.Deliver(chunk, 80);
        for (auto& client : all) client->buffer.Consume(80);
    }
    state.counters["ns_per_client"] =
        benchmark::Counter(static_cast<double>(clients), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(FanOut)->Arg(1)->Arg(4)->Arg(16);

void FindTokenFullBuffer(benchmark::State& state) {
    std::string buffer(286, 'x');
    buffer += "\r\nOK\r\n";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(buffer.data());
    for (auto _ : state) benchmark::DoNotOptimize(FindTokenIn(bytes, 292, "OK"));
}
BENCHMARK(FindTokenFullBuffer);

// Plays a card that answers every "AT" at once.
class InstantCard {
public:
    explicit InstantCard(int master) : master_(master), thread_([this] { serve(); }) {}
    ~InstantCard() {
        stop_ = true;
        thread_.join();
    }

private:
    void serve() {
        std::string heard;
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char bytes[128];
            const ssize_t n = ::read(master_, bytes, sizeof bytes);
            if (n <= 0) return;
            heard.append(bytes, static_cast<std::size_t>(n));
            for (std::size_t at; (at = heard.find("AT\r\n")) != std::string::npos; heard.erase(0, at + 4)) {
                if (::write(master_, "\r\nOK\r\n", 6) != 6) return;
            }
        }
    }
    int master_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// As a share of the wire time of the 10 bytes ("AT" CR LF, CR LF "OK" CR LF)
// at 115200 baud, 10 bits each.
void countWireShare(benchmark::State& state) {
    constexpr double kWireSeconds = 10.0 * 10.0 / 115200.0;
    state.counters["x_wire_time"] =
        benchmark::Counter(kWireSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One probe after the other against a card that answers at once; `start`
// begins an exchange on the probe's link, setting `result`, and hands back
// the worker to wait for.
template <class StartProbe>
void probeRoundTrips(benchmark::State& state, StartProbe start) {
    std::atomic<int> result{0};
    test::PtyPair pty;
    CModemPort port;
    if (!pty.ok() || port.Open(pty.slavePath()) != 1) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    InstantCard card(pty.master());
    CAtProbe probe(port);
    for (auto _ : state) {
        result = 0;
        Worker worker = start(probe.link(), result);
        worker.WaitFor(std::chrono::seconds(5));
        if (result != 1) {
            state.SkipWithError("the probe got no answer");
            break;
        }
    }
    countWireShare(state);
    port.Close();
}

// Through the port's command queue and its one worker.
void ProbeRoundTrip(benchmark::State& state) {
    probeRoundTrips(state, [](const std::shared_ptr<TransactionLink>& link, std::atomic<int>& result) {
        return link->port->Queue().Submit(link, [&result](TransactionLink& l) { CAtProbe::Run(l, result); });
    });
}
BENCHMARK(ProbeRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same exchange on a thread of its own, as every one ran before the
// queue: the figure to compare with.
void ProbeRoundTripThreadPerExchange(benchmark::State& state) {
    probeRoundTrips(state, [](const std::shared_ptr<TransactionLink>& link, std::atomic<int>& result) {
        link->done = 0;
        return Worker::Start([link, &result] { CAtProbe::Run(*link, result); });
    });
}
BENCHMARK(ProbeRoundTripThreadPerExchange)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
} // namespace nb

BENCHMARK_MAIN();
