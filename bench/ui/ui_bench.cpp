// How long a skin takes to come up and to be drawn: reading and building the
// form at start-up, the first paint (every image rendered), a repaint, and a
// caller display change as the ringing handler makes it.
#include "gui/skin/signal_meter.h"
#include "gui/skin/skin_view.h"

#include <QApplication>
#include <QDir>
#include <QThread>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace {

QString skinFile(int index) {
    const QStringList skins =
        QDir(QStringLiteral(NB_SKIN_DIR)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    return QStringLiteral(NB_SKIN_DIR "/%1/main.000").arg(skins.value(index));
}

void BM_LoadAndApply(benchmark::State& state) {
    const QString file = skinFile(int(state.range(0)));
    for (auto _ : state) {
        nb::ui::SkinView view;
        benchmark::DoNotOptimize(view.LoadSkinFile(file));
        benchmark::DoNotOptimize(view.ApplyForm(QStringLiteral("CDMA_MAIN")));
    }
}
BENCHMARK(BM_LoadAndApply)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FirstPaint(benchmark::State& state) {
    const QString file = skinFile(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        nb::ui::SkinView view;
        view.LoadSkinFile(file);
        view.ApplyForm(QStringLiteral("CDMA_MAIN"));
        state.ResumeTiming();
        benchmark::DoNotOptimize(view.grab());
    }
}
BENCHMARK(BM_FirstPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Repaint(benchmark::State& state) {
    nb::ui::SkinView view;
    view.LoadSkinFile(skinFile(int(state.range(0))));
    view.ApplyForm(QStringLiteral("CDMA_MAIN"));
    view.grab();
    for (auto _ : state) benchmark::DoNotOptimize(view.grab());
}
BENCHMARK(BM_Repaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CallerDisplay(benchmark::State& state) {
    nb::ui::SkinView view;
    view.LoadSkinFile(skinFile(int(state.range(0))));
    view.ApplyForm(QStringLiteral("CDMA_MAIN"));
    view.show();
    // Refresh draws only on a window the display has exposed.
    for (int i = 0; i < 100 && !view.windowHandle()->isExposed(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    int n = 0;
    for (auto _ : state) {
        view.SetLabelText(QStringLiteral("NUM"), QString::number(13900000000LL + n++));
        view.SetLabelText(QStringLiteral("NAME"), QStringLiteral("张伟"));
        view.SetVisible(QStringLiteral("PHONE"), true);
        nb::ui::ShowSignalMeter(view, n % 9, true);
        view.Refresh(QStringLiteral("PHONE"));
    }
}
BENCHMARK(BM_CallerDisplay)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
