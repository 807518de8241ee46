// Runs the kal program until its main window is up (KAL_STARTUP_PROBE: no
// splash, the program ends once the window is shown) and measures the whole
// process. Cold: a new base folder and settings every run, so the folders
// and the settings file are made. Warm: the same ones every run.
#include <benchmark/benchmark.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

bool runOnce(const QString& home)
{
    QProcess kal;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KAL_HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KAL_STARTUP_PROBE"), QStringLiteral("1"));
    kal.setProcessEnvironment(env);
    kal.start(QStringLiteral(KAL_BINARY), {});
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

} // namespace

BENCHMARK(BM_StartupCold)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupWarm)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_MAIN();
