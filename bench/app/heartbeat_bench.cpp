// The window thread's worst lateness (its 10 ms heartbeat under the test
// hook) while the program meets what the end-to-end runs put it through,
// one benchmark per situation, each run once: the figure is the counter
// worst_ms (goal: 50 ms or less; -1 when the situation was not reached).
#include "../../tests/e2e/faults/fault_run.h"
#include "../../tests/e2e/remote/remote_run.h"

#include <QCoreApplication>
#include <QThread>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace nb::test {
namespace {

constexpr auto kStartUp = 40s;

void report(benchmark::State& state, int worst) { state.counters["worst_ms"] = worst; }

// Idle once the card is told `control`, over three signal polls and more.
void idleWith(benchmark::State& state, const char* control) {
    for (auto _ : state) {
        FaultRun run;
        run.Start();
        if (!run.app().WaitForEvent("activity 10", kStartUp)) return state.SkipWithError("not idle");
        run.card().Control(control);
        run.app().RestartHeartbeat();
        QThread::sleep(10);
        report(state, run.app().WorstLatenessMs());
    }
}

void BM_IdleSilentCard(benchmark::State& state) { idleWith(state, "silent on"); }
// Every reply in 6-byte pieces 720 ms apart: 90 % of the 800 ms a piece may take.
void BM_IdleCardAt90PercentOfItsLimit(benchmark::State& state) { idleWith(state, "chunk 6 720"); }

void BM_StartUpLockedRuim(benchmark::State& state) {
    for (auto _ : state) {
        cardsim::CardState card;
        card.ruim = "PIN";
        card.pin = "1234";
        FaultRun run(card);
        QProcessEnvironment env;
        env.insert("NB3150_TEST_PIN_ANSWERS", "0000,1234");
        run.Start({}, env);
        if (!run.app().WaitForEvent("activity 10", 90s) || !run.app().WaitForEvent("window", 10s))
            return state.SkipWithError("not idle");
        report(state, run.app().WorstLatenessMs());
    }
}

// The stand-in pppd, told by `pppdEnv` how to behave, against an idle
// program whose signal has been read once (so no low-signal question).
bool startForDial(AppRun& app, const char* pppdEnv, const char* value) {
    app.WriteSettings(SettingsWithFakePppd(app));
    QProcessEnvironment env;
    if (pppdEnv) env.insert(pppdEnv, value);
    app.Start({}, env);
    return app.WaitForEvent("activity 10", kStartUp) && app.WaitForCardLine("AT+CSQ?", 10s);
}

void BM_ConnectAndDisconnectThroughTheRemote(benchmark::State& state) {
    for (auto _ : state) {
        AppRun app;
        if (!startForDial(app, nullptr, nullptr)) return state.SkipWithError("not idle");
        app.RestartHeartbeat();
        if (RunRequest(app, {"--connect"}).code != 0) return state.SkipWithError("no connection");
        if (RunRequest(app, {"--disconnect"}).code != 0) return state.SkipWithError("no hang-up");
        app.WaitForCardLine("AT+SMSC?", 20s);
        report(state, app.WorstLatenessMs());
    }
}

void BM_PppdIgnoringSigterm(benchmark::State& state) {
    for (auto _ : state) {
        AppRun app;
        if (!startForDial(app, "NB_FAKE_PPPD_IGNORE_TERM", "1")) return state.SkipWithError("not idle");
        if (RunRequest(app, {"--connect"}).code != 0) return state.SkipWithError("no connection");
        app.RestartHeartbeat();
        RunRequest(app, {"--disconnect"});
        app.WaitForCardLine("AT+SMSC?", 20s);
        report(state, app.WorstLatenessMs());
    }
}

void BM_FailedDial(benchmark::State& state) {
    for (auto _ : state) {
        AppRun app;
        if (!startForDial(app, "NB_FAKE_PPPD_PASSWORD", "another password")) return state.SkipWithError("not idle");
        app.RestartHeartbeat();
        if (RunRequest(app, {"--connect"}).code != 1) return state.SkipWithError("the dial did not fail");
        report(state, app.WorstLatenessMs());
    }
}

// Another program holds db1.mdb for 6 s while a call rings.
void BM_StoreLockedWhileACallRings(benchmark::State& state) {
    for (auto _ : state) {
        FaultRun run;
        run.Start();
        if (!run.app().WaitForEvent("activity 10", kStartUp)) return state.SkipWithError("not idle");
        QThread::sleep(4);  // past the quiet start, so the card's rings count
        sqlite3* other = nullptr;
        sqlite3_open(run.app().DatabasePath().c_str(), &other);
        sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE Contacts SET Notes = Notes WHERE 0;",
                     nullptr, nullptr, nullptr);
        run.app().RestartHeartbeat();
        run.card().Control("ring 13800138000");
        QThread::sleep(5);  // with the second of the restart, 6 s held
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        run.app().WaitForBox("database is locked", 5s);
        report(state, run.app().WorstLatenessMs());
    }
}

// The card pulled during a signal poll whose reply comes a byte at a time,
// then put back and taken through the start-up checks to idle again.
void BM_CardPulledAndPutBack(benchmark::State& state) {
    for (auto _ : state) {
        cardsim::CardState card;
        card.chunkSize = 1;
        card.chunkDelayMs = 30;
        FaultRun run(card);
        QProcessEnvironment env;
        env.insert("NB3150_TEST_PROBE_PAUSE_MS", "200");
        run.Start({}, env);
        if (!run.app().WaitForEvent("activity 10", kStartUp)) return state.SkipWithError("not idle");
        run.app().RestartHeartbeat();
        run.card().ClearReceivedLines();
        if (!run.app().WaitForCardLine("AT+CSQ?", kStartUp)) return state.SkipWithError("no poll");
        run.card().Unplug();
        if (!run.app().WaitForEvent("card lost", 30s)) return state.SkipWithError("the loss went unseen");
        run.card().Start();
        if (!run.WaitBackAtIdle(run.app().CountEvent("activity 3") + 1, 30s)) return state.SkipWithError("not back");
        report(state, run.app().WorstLatenessMs());
    }
}

#define SITUATION(bm) BENCHMARK(bm)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime()
SITUATION(BM_IdleSilentCard);
SITUATION(BM_IdleCardAt90PercentOfItsLimit);
SITUATION(BM_StartUpLockedRuim);
SITUATION(BM_ConnectAndDisconnectThroughTheRemote);
SITUATION(BM_PppdIgnoringSigterm);
SITUATION(BM_FailedDial);
SITUATION(BM_StoreLockedWhileACallRings);
SITUATION(BM_CardPulledAndPutBack);

} // namespace
} // namespace nb::test

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // the runs' processes and timers
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
