// Scans per second of the simulated controller, without the 40 ms pacing:
// how much of a scan cycle the engine itself takes; beside it its floor, one
// read of an input image per block of the program. With KAL_BENCH_DUMP set
// to a folder, the run first writes there every block's output after each of
// 2000 scans of the 200-block program, for comparing two builds.
#include "sim/scan.h"
#include "sim/simlogic.h"
#include "sim/simtimers.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {
// A program of `blocks` blocks: chains of gates, delays, flickers and
// Boolean blocks fed by the inputs and by each other.
std::vector<std::unique_ptr<CSimCode>> makeProgram(int blocks)
{
    std::vector<std::unique_ptr<CSimCode>> objects;
    for (int id = 1; id <= blocks; ++id) {
        const auto previous = CSimDevice('B', static_cast<unsigned>(id - 1), id > 1 ? id - 1 : -1);
        const auto input = CSimDevice('I', static_cast<unsigned>(id % 12 + 1));
        std::unique_ptr<CSimCode> o;
        switch (id % 5) {
        case 0: {
            auto d = std::make_unique<CSimFuncDelay>();
            d->mi_OnDelay = 3;
            d->mi_OffDelay = 2;
            d->mC_In = id > 1 ? previous : input;
            o = std::move(d);
            break;
        }
        case 1: {
            auto f = std::make_unique<CSimFuncFlicker>();
            f->mi_OnTime = 2;
            f->mi_OffTime = 3;
            f->mC_In = input;
            o = std::move(f);
            break;
        }
        case 2: {
            auto b = std::make_unique<CSimFuncBool>();
            b->mC_Expression = "4=0*(1+2)^!3";
            b->mC_In[0] = previous;
            b->mC_In[1] = input;
            b->mC_In[2] = CSimDevice('I', 1);
            b->mC_In[3] = CSimDevice('I', 2);
            o = std::move(b);
            break;
        }
        case 3: {
            auto g = std::make_unique<CSimFuncAND>();
            g->mC_In[0] = previous;
            g->mC_In[1] = input;
            o = std::move(g);
            break;
        }
        default: {
            auto t = std::make_unique<CSimFuncAlt>();
            t->mC_In = previous;
            o = std::move(t);
            break;
        }
        }
        o->mi_ObjectId = id;
        o->SetOutputDevice('B', static_cast<unsigned>(id));
        objects.push_back(std::move(o));
    }
    return objects;
}

// A loaded and started program of `blocks` blocks on an injected clock.
struct ScanRun {
    explicit ScanRun(int blocks)
        : objects(makeProgram(blocks))
    {
        CSimCodeMap map;
        for (auto& o : objects)
            map[o->mi_ObjectId] = o.get();
        scan.mf_SetTickSource([this] { return now; });
        CSimCodeHeader header;
        header.mi_ControllerType = blocks > 64 ? 6 : 2;
        scan.mf_LoadProgram(header, map);
        scan.mb_RunReq = 1;
        scan.mf_ScanOnce();
    }
    // The next scan: 40 ms later, one input switched. Kept out of line so a
    // profiler can count the steady-state scans apart from the first one.
    [[gnu::noinline]] void step()
    {
        now += 40;
        scan.SetImage(CSimDevice('I', static_cast<unsigned>(tick % 12 + 1)), tick & 1);
        ++tick;
        scan.mf_ScanOnce();
    }
    std::vector<std::unique_ptr<CSimCode>> objects;
    CScan scan;
    std::uint64_t now = 0;
    int tick = 0;
};

void BM_Scan(benchmark::State& state)
{
    ScanRun run(static_cast<int>(state.range(0)));
    for (auto _ : state)
        run.step();
    state.counters["scans/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void dumpForComparison(const std::string& folder)
{
    ScanRun run(200);
    std::ofstream out(folder + "/scan-outputs.txt");
    for (int i = 0; i < 2000; ++i) {
        run.step();
        for (unsigned b = 1; b <= 200; ++b) {
            int value = 0;
            run.scan.GetMonImage(CSimDevice('B', b), value);
            out << value;
        }
        out << '\n';
    }
}
void BM_ScanFloor(benchmark::State& state)
{
    const int blocks = static_cast<int>(state.range(0));
    CScan scan;
    int value = 0;
    for (auto _ : state)
        for (int id = 1; id <= blocks; ++id) {
            scan.GetImage(CSimDevice('I', static_cast<unsigned>(id % 12 + 1)), value, 0);
            benchmark::DoNotOptimize(value);
        }
}
} // namespace

BENCHMARK(BM_Scan)->Arg(64)->Arg(200);
BENCHMARK(BM_ScanFloor)->Arg(200);

int main(int argc, char** argv)
{
    if (const char* folder = std::getenv("KAL_BENCH_DUMP"))
        dumpForComparison(folder);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
