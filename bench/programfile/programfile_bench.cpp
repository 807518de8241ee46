// Open, save and close of a large program: the main sheet with 99 user
// functions, their 99 sub-sheets and about a thousand wires.
#include "largeprogram.h"

#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/messages.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

void BM_Save(benchmark::State& state)
{
    QTemporaryDir dir;
    CZNTProgram program = makeLargeProgram();
    const QString path = dir.filePath("large.kal");
    for (auto _ : state)
        benchmark::DoNotOptimize(program.mp_Hmi->OnSaveDocument(path));
    state.counters["wires"] = sizeOf(program).wires;
    state.counters["blocks"] = sizeOf(program).blocks;
}

void BM_Open(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("large.kal");
    {
        CZNTProgram program = makeLargeProgram();
        program.mp_Hmi->OnSaveDocument(path);
    }
    for (auto _ : state) {
        CZNTProgram opened = CZNTProgramFile::mfC_Open(path);
        benchmark::DoNotOptimize(opened.mp_Fbd.get());
        state.PauseTiming();
        opened.mf_Close();
        state.ResumeTiming();
    }
}

void BM_Close(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("large.kal");
    {
        CZNTProgram program = makeLargeProgram();
        program.mp_Hmi->OnSaveDocument(path);
    }
    for (auto _ : state) {
        state.PauseTiming();
        CZNTProgram opened = CZNTProgramFile::mfC_Open(path);
        state.ResumeTiming();
        opened.mf_Close();
    }
}

} // namespace

BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Close)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and files of the run stay in a folder of its own.
    QTemporaryDir home;
    qputenv("KAL_HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
