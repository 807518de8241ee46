// Runs the kal program until its main window is up (KAL_STARTUP_PROBE: no
// splash, the program ends once the window is shown) and measures the whole
// process. Cold: a new base folder and settings every run, so the folders
// and the settings file are made. Warm: the same ones every run. The floor:
// an empty Qt main window started and ended the same way; the paired
// benchmark starts the two in turn and gives the ratio of their medians.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

bool runOnce(const QString& home, const QString& binary = QStringLiteral(KAL_BINARY))
{
    QProcess kal;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KAL_HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KAL_STARTUP_PROBE"), QStringLiteral("1"));
    kal.setProcessEnvironment(env);
    kal.start(binary, {});
    return kal.waitForFinished(60000) && kal.exitStatus() == QProcess::NormalExit && kal.exitCode() == 0;
}

void BM_StartupCold(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir home;
        state.ResumeTiming();
        if (!runOnce(home.path())) {
            state.SkipWithError("kal did not start");
            break;
        }
    }
}

void BM_StartupWarm(benchmark::State& state)
{
    QTemporaryDir home;
    if (!runOnce(home.path())) {
        state.SkipWithError("kal did not start");
        return;
    }
    for (auto _ : state)
        if (!runOnce(home.path())) {
            state.SkipWithError("kal did not start");
            break;
        }
}

void BM_EmptyWindowFloor(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir home;
        state.ResumeTiming();
        if (!runOnce(home.path(), QStringLiteral(KAL_FLOOR_BINARY))) {
            state.SkipWithError("the empty window did not start");
            break;
        }
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Cold kal and the empty window in turn, so both see the same load.
void BM_ColdOverFloor(benchmark::State& state)
{
    std::vector<double> kal, floor;
    for (auto _ : state) {
        for (auto* times : {&kal, &floor}) {
            QTemporaryDir home;
            QElapsedTimer clock;
            clock.start();
            const bool started = times == &kal ? runOnce(home.path())
                                               : runOnce(home.path(), QStringLiteral(KAL_FLOOR_BINARY));
            if (!started) {
                state.SkipWithError("a program did not start");
                return;
            }
            times->push_back(double(clock.nsecsElapsed()) / 1e6);
        }
    }
    state.counters["kal_ms"] = median(kal);
    state.counters["floor_ms"] = median(floor);
    state.counters["ratio"] = median(kal) / median(floor);
}

} // namespace

BENCHMARK(BM_StartupCold)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupWarm)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_EmptyWindowFloor)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ColdOverFloor)->Unit(benchmark::kMillisecond)->Iterations(21);
BENCHMARK_MAIN();
