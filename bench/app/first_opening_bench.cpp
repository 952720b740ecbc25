// The first opening of each page and of the speed window, as the main window
// makes them when they are first needed: made, prepared, shown and painted.
#include "core/dialup/remote_access.h"
#include "core/card/modem_port.h"
#include "core/hub/activity_state.h"
#include "core/hub/page.h"
#include "gui/shell/program_windows.h"
#include "core/store/db_table.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

// Both benchmarks draw on one fixture, which supplies the window factory, the settings and links
// it works from, and a visible parent widget. It is built on first use and kept between benchmark
// calls, so its set-up stays outside the timed loops. Each pass then makes a new window, paints
// it, and destroys it with the clock stopped. The factory is declared last and so destroyed first,
// while the settings, links, parent and folder still exist.
struct Fixture {
    Fixture() {
        nb::SetUpProcessTables(folder.path().toStdString());
        settings.main_skin_file = NB_SKIN_DIR "/经典/main.000";
        settings.sub_skin_file = NB_SKIN_DIR "/经典/sub.000";
        links.ras = &ras;
        links.port = &nb::TheModemPort();
        links.portPath = [] { return std::string(); };
        // Answers at once, within the call, with an empty value, so no prompt can hold up a run.
        links.password = [](auto done) { done({}); };
        windows = std::make_unique<nb::CProgramWindows>(settings, links, folder.path().toStdString());
        parent.resize(420, 560);
        parent.show();
    }
    QTemporaryDir folder;
    nb::Settings settings;
    nb::CRemoteAccess ras;
    nb::DialupLinks links;
    QWidget parent;
    std::unique_ptr<nb::CProgramWindows> windows;
};

std::unique_ptr<Fixture> theFixture;

Fixture& fixture() {
    if (!theFixture) theFixture = std::make_unique<Fixture>();
    return *theFixture;
}

void BM_FirstOpening_Page(benchmark::State& state) {
    Fixture& f = fixture();
    const int page = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::unique_ptr<nb::CPage> p = f.windows->CreatePage(page, nb::kNoWindow, &f.parent);
        if (!p) {
            state.SkipWithError("no such page");
            return;
        }
        p->Prepare();
        p->Widget()->show();
        // show() alone may leave the painting to a later event; repaint() paints before it
        // returns, so the cost falls inside the timed part.
        p->Widget()->repaint();
        state.PauseTiming();
        // Reset by hand while the clock is stopped; left to the end of the scope, the destruction
        // would be timed.
        p.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstOpening_Page)
    ->ArgName("page")
    ->Arg(nb::kPageSmsSend)
    ->Arg(nb::kPageSmsRead)
    ->Arg(nb::kPageCall)
    ->Arg(nb::kPageIncomingCall)
    ->Arg(nb::kPageDialup)
    ->Arg(nb::kPageHistoryChooser)
    ->Unit(benchmark::kMillisecond);

void BM_FirstOpening_SpeedWindow(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        std::unique_ptr<nb::CSpeedWindowLink> speed = f.windows->CreateSpeedWindow(&f.parent);
        speed->Widget()->show();
        speed->Widget()->repaint();
        state.PauseTiming();
        speed.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstOpening_SpeedWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The fixture owns widgets, which must go while the QApplication exists; as a global it would
    // otherwise outlive main's locals.
    theFixture.reset();  // before the application
    return 0;
}
