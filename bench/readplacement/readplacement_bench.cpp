// The two drawings the program lays out itself, the user waiting: a
// program read back from a controller without its stored copy (its code
// image decoded, the blocks placed and every wire routed), and a wizard
// result applied to a main sheet that already holds a read-back program
// (the new blocks placed between the old ones, every wire routed again).
// The read-back runs over a fixed set of seeded programs of each size and
// reports the median and the worst of them, and the time per unit of drawn
// wire: the drawn length grows much faster than the number of blocks.
// Arguments: the number of blocks, and the controller series (0 first, 1
// second). A second-series program holds up to 200 blocks, the largest a
// user can read back. The wizard numbers its blocks up to 64 only, so its
// largest sheet holds 56 blocks and leaves the result room for its own.
#include "common/benchmain.h"
#include "common/randomdesign.h"
#include "common/readbackimage.h"

#include "blocks/analog/register.h"
#include "blocks/arith/register.h"
#include "blocks/display/register.h"
#include "blocks/logic/logicclasses.h"
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/iorect.h"
#include "model/programfile.h"
#include "model/register.h"
#include "online/plcreader.h"
#include "wizard/apply/wizardapply.h"
#include "wizard/model/wizservices.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>
#include <ctime>
#include <random>
#include <vector>

namespace {

using kal::testfakes::CodeImage;

constexpr unsigned kSeed = 2024;

// The controller type of a series that the benchmarks program.
int typeOf(int series) { return series == 1 ? 3 : 0; }

int wireCount(const CZNTProgram& program)
{
    return int(program.mp_Fbd->mf_GetConnectItemsMap().GetCount());
}

// The length of all the wires drawn: the work a router cannot do without
// grows with it, so time per length tells a router slow on long wires
// from one slow on many.
int drawnLength(const CZNTProgram& program)
{
    int length = 0;
    for (const auto& e : program.mp_Fbd->mf_GetConnectItemsMap()) {
        const QList<QPoint>& points = e.value->mfp_GetPoints();
        for (qsizetype i = 1; i < points.size(); ++i)
            length += (points[i] - points[i - 1]).manhattanLength();
    }
    return length;
}

// The programs of one size each read-back is timed on.
constexpr int kSeededPrograms = 20;

// The processor time this thread has taken, in seconds: on a shared
// machine the time on the clock also counts the other programs' turns.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each iteration reads back every program of the set once, timed by the
// processor time it takes. Reported: the median and the worst program's
// mean time, and the nanoseconds per unit of drawn wire over the whole set.
void BM_ReadBackDrawing(benchmark::State& state)
{
    const int blocks = int(state.range(0));
    const int type = typeOf(int(state.range(1)));
    std::vector<CodeImage> images;
    for (unsigned seed = 0; images.size() < size_t(kSeededPrograms) && seed < 4 * kSeededPrograms; ++seed)
        if (CodeImage image; kal::testfakes::WriteImage(type, blocks, kSeed + seed, image))
            images.push_back(std::move(image));
    if (images.empty()) {
        state.SkipWithError("code generation refused every program");
        return;
    }
    std::vector<double> seconds(images.size(), 0.0);
    std::vector<int> lengths(images.size(), 0);
    int rounds = 0;
    for (auto _ : state) {
        double total = 0;
        for (size_t k = 0; k < images.size(); ++k) {
            CZNTPLCReader reader;
            const double start = threadSeconds();
            CZNTProgram program = kal::testfakes::ReadBack(reader, images[k]);
            const double took = threadSeconds() - start;
            if (!program) {
                state.SkipWithError("a program was not built");
                return;
            }
            seconds[k] += took;
            total += took;
            lengths[k] = drawnLength(program);
            program.mf_Close();
        }
        state.SetIterationTime(total);
        ++rounds;
    }
    std::vector<double> mean;
    double allTime = 0, allLength = 0;
    for (size_t k = 0; k < images.size(); ++k) {
        mean.push_back(seconds[k] / std::max(rounds, 1));
        allTime += mean.back();
        allLength += lengths[k];
    }
    state.counters["programs"] = double(images.size());
    state.counters["median_ms"] = median(mean) * 1e3;
    state.counters["worst_ms"] = *std::max_element(mean.begin(), mean.end()) * 1e3;
    state.counters["length"] = allLength / double(images.size());
    state.counters["ns_per_unit"] = allLength > 0 ? allTime * 1e9 / allLength : 0;
}
BENCHMARK(BM_ReadBackDrawing)
    ->ArgsProduct({{16, 32, 64}, {0, 1}})
    ->Args({200, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// An output slot the program leaves free, or 0.
unsigned freeOutput(CFBDDoc& doc)
{
    for (const CZNTFbdIoRect* slot : doc.mf_GetIoRects(0))
        if (slot->mfui_GetLetter() == 'O')
            if (const CZNTBlockItem* sig = doc.mfpC_GetBlockItem('O', slot->mfui_GetNumber()); !sig || sig->mfb_IsVacantSig())
                return slot->mfui_GetNumber();
    return 0;
}

void BM_WizardApply(benchmark::State& state)
{
    CZNTWizardApply::mf_Install();
    const int blocks = int(state.range(0));
    CodeImage image;
    if (!kal::testfakes::WriteImage(typeOf(1), blocks, kSeed + unsigned(blocks), image)) {
        state.SkipWithError("code generation refused the program");
        return;
    }
    CZNTPLCReader reader;
    CZNTProgram sheet = kal::testfakes::ReadBack(reader, image);
    if (!sheet) {
        state.SkipWithError("the program was not built");
        return;
    }
    const QByteArray contents = CZNTProgramFile::mfC_WriteContents(*sheet.mp_Hmi);
    const unsigned out = freeOutput(*sheet.mp_Fbd);
    sheet.mf_Close();
    if (out == 0) {
        state.SkipWithError("the program drives every output");
        return;
    }
    int before = 0, after = 0, length = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CZNTProgram program = CZNTProgramFile::mfC_OpenContents(contents, QString(), kal::testfakes::ReadBackServices());
        before = wireCount(program);
        std::mt19937 random(kSeed);
        kal::wizard::ClearWizardAborted(); // each run of the wizard starts anew
        state.ResumeTiming();
        kal::testfakes::ApplyRandomDesign(*program.mp_Fbd, random, out);
        state.PauseTiming();
        after = wireCount(program);
        length = drawnLength(program);
        program.mf_Close();
        state.ResumeTiming();
    }
    if (after <= before)
        state.SkipWithError("the wizard result was not applied");
    state.counters["wires"] = after;
    state.counters["length"] = length;
}
BENCHMARK(BM_WizardApply)->Arg(16)->Arg(32)->Arg(56)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks<QGuiApplication>(argc, argv, [] {
        RegisterModelClasses();
        RegisterLogicClasses();
        RegisterArithClasses();
        RegisterAnalogClasses();
        RegisterDisplayClasses();
    });
}
