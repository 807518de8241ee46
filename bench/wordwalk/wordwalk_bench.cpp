// A wire drawn into a user function of a program of 100 user functions in
// ten chains nested ten deep; inside every function its input fans out to
// ten word blocks besides the next function. One wiring change asks the
// wiring questions of both ends and tells every word input behind the wire
// (goal: 1 ms or less).
#include "common/wordprogram.h"
#include "editor/wordwalk.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kChains = 10;
constexpr int kDepth = 10;
constexpr int kBranches = 10;

struct NestedProgram : kal::testfakes::WordProgram {
    NestedProgram()
    {
        for (int c = 0; c < kChains; ++c) {
            CZNTUserFunc* outer = userFunc(0);
            tops.push_back(outer);
            sources.push_back(block(0));
            for (int d = 1; d <= kDepth; ++d) {
                const int inside = int(outer->mfui_GetDeviceNo());
                CZNTBlockItem* next = d < kDepth ? static_cast<CZNTBlockItem*>(userFunc(inside)) : block(inside);
                const int nextPin = d < kDepth ? 1 : 0;
                CZNTConnect* in = wire(icon(outer, 1), 0, next, nextPin);
                for (int b = 0; b < kBranches; ++b)
                    branch(in, block(inside), 0);
                if (d == kDepth)
                    break;
                outer = static_cast<CZNTUserFunc*>(next);
            }
        }
        for (int c = 1; c < kChains; ++c)
            wire(sources[size_t(c)], 1, tops[size_t(c)], 1);
        drawn = wire(sources[0], 1, tops[0], 1);
    }
    std::vector<CZNTUserFunc*> tops;
    std::vector<CZNTBlockItem*> sources;
    CZNTConnect* drawn = nullptr;
};

void BM_OneWordWiringChange(benchmark::State& state)
{
    NestedProgram program;
    CZNTBlockItem* source = program.sources[0];
    CZNTUserFunc* target = program.tops[0];
    for (auto _ : state) {
        CZNTWordWalk rules(&program.doc, false);
        benchmark::DoNotOptimize(rules.mfb_ReachesGain(target->mfi_GetId(), 1));
        benchmark::DoNotOptimize(rules.mfb_ReachesWordConsumer(target->mfi_GetId(), 1));
        benchmark::DoNotOptimize(rules.mfb_IsGainSourceSignal(source, 1));
        rules.mf_SetTraceStart(source, 1);
        benchmark::DoNotOptimize(rules.mfb_IsNonRTCWordSource(source, 1));
        program.log.clear();
        CZNTWordWalk(&program.doc, true).mf_StartFromWire(program.drawn);
        benchmark::DoNotOptimize(program.log.size());
    }
    state.counters["told"] = double(program.log.size());
}

} // namespace

BENCHMARK(BM_OneWordWiringChange)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
