// The wizard applied again and again to one program, the user waiting each
// time: two or three results for every output, each seed a new program on
// one of the ten controller types in turn (as the drawing tests' crowded
// rounds). The blocks of earlier results stay where they stand, so the
// later results' wires crowd between them and the layout makes room.
// Each apply is timed by the processor time it takes; reported: the
// median, the 99th percentile and the worst apply, how many took over
// 300 ms, the total, and how far the frames grew (their mean width and
// height after each apply).
// Arguments: the first seed and how many seeds (a thousand take some
// minutes).
#include "common/benchmain.h"
#include "common/cputime.h"
#include "common/randomdesign.h"
#include "common/testservices.h"

#include "app/midreaders.h"
#include "blocks/logic/logicclasses.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"
#include "model/programfile.h"
#include "model/register.h"
#include "wizard/apply/wizardapply.h"
#include "wizard/model/wizservices.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// The applier the wizard reaches, timing each apply and noting the frame
// it leaves.
class TimedApplier : public CZNTWizardApplier {
public:
    bool mfb_Apply(CFBDDoc& doc, const CWizMapWWToOb& items, const CWizSpecialSigMap& specials) override
    {
        const double start = threadSeconds();
        const bool applied = m_Applier.mfb_Apply(doc, items, specials);
        seconds.push_back(threadSeconds() - start);
        const DocRect frame = doc.mfpC_GetFBDWindow(0)->mfpC_GetBaseRect()->mfC_GetRect();
        widths += frame.Width();
        heights += frame.Height();
        return applied;
    }

    std::vector<double> seconds;
    double widths = 0, heights = 0;

private:
    CZNTWizardResultApplier m_Applier;
};

unsigned outputSlots(CFBDDoc& doc)
{
    unsigned count = 0;
    for (const CZNTFbdIoRect* rect : doc.mf_GetIoRects(0))
        count += rect->mfui_GetLetter() == 'O';
    return count;
}

// Each iteration runs the rounds of every seed once.
void BM_WizardCrowdedRounds(benchmark::State& state)
{
    const int first = int(state.range(0)), seeds = int(state.range(1));
    TimedApplier applier;
    ScriptedCodeSize codeSize;
    kal::app::MidSourceReader sourceReader;
    CZNTServices services;
    services.mp_WizardApplier = &applier;
    services.mp_CodeSize = &codeSize;
    sourceReader.mf_Serve(services);
    for (auto _ : state) {
        applier.seconds.clear();
        applier.widths = applier.heights = 0;
        kal::wizard::ClearWizardAborted();
        for (int seed = first; seed < first + seeds; ++seed) {
            std::mt19937 random{unsigned(seed)};
            CZNTProgram program = CZNTProgramFile::mfC_NewProgram(&services, seed % 10);
            const int runs = 2 + seed / 6 % 2;
            for (int run = 0; run < runs; ++run)
                for (unsigned out = 1; out <= outputSlots(*program.mp_Fbd); ++out) {
                    if (!kal::testfakes::ApplyRandomDesign(*program.mp_Fbd, random, out)) {
                        state.SkipWithError("a design could not be made");
                        return;
                    }
                }
            program.mf_Close();
        }
    }
    const std::vector<double>& s = applier.seconds;
    const double applies = double(std::max<size_t>(s.size(), 1));
    state.counters["applies"] = double(s.size());
    state.counters["median_ms"] = percentile(s, 0.5) * 1e3;
    state.counters["p99_ms"] = percentile(s, 0.99) * 1e3;
    state.counters["worst_ms"] = percentile(s, 1.0) * 1e3;
    state.counters["over_300ms"] = double(std::count_if(s.begin(), s.end(), [](double t) { return t > 0.3; }));
    double total = 0;
    for (double t : s)
        total += t;
    state.counters["total_s"] = total;
    state.counters["frame_width"] = applier.widths / applies;
    state.counters["frame_height"] = applier.heights / applies;
}
BENCHMARK(BM_WizardCrowdedRounds)->ArgNames({"first", "seeds"})->Args({0, 250})->Args({0, 1000})->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks<QGuiApplication>(argc, argv, [] {
        RegisterModelClasses();
        RegisterLogicClasses();
        CZNTWizardApply::mf_Install();
    });
}
