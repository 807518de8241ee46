// The two drawings the program lays out itself, the user waiting: a
// program read back from a controller without its stored copy (its code
// image decoded, the blocks placed and every wire routed), and a wizard
// result applied to a main sheet that already holds a read-back program
// (the new blocks placed between the old ones, every wire routed again).
// The read-back runs over a fixed set of seeded programs of each size and
// reports the median, the 99th percentile and the worst of them, and the
// time per unit of drawn wire: the drawn length grows much faster than the
// number of blocks. Three code images read out of controllers, whose
// drawings took longest to lay out, are read back on their own, with grid
// snapping on and off. The slowest program of the set is also read once more
// in a process of its own, as the first read-back after the program starts,
// which reports that read's time and the memory it takes at its peak and
// keeps after it.
// Arguments: the fewest and the most blocks, and the controller series (0
// first, 1 second). A second-series program holds up to 200 blocks, the
// largest a user can read back; the set from 150 to 200 blocks spreads over
// every second-series type. The wizard numbers its blocks up to 64 only, so
// its largest sheet holds 56 blocks and leaves the result room for its own.
#include "common/benchmain.h"
#include "common/cputime.h"
#include "common/randomdesign.h"
#include "common/readbackimage.h"

#include "blocks/analog/register.h"
#include "blocks/arith/register.h"
#include "blocks/display/register.h"
#include "blocks/logic/logicclasses.h"
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/fbddoc.h"
#include "model/grid.h"
#include "model/hmidoc.h"
#include "model/iorect.h"
#include "model/programfile.h"
#include "model/register.h"
#include "online/plcreader.h"
#include "wizard/apply/wizardapply.h"
#include "wizard/model/wizservices.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// A hash of every point of every wire drawn, in the wires' order: a change
// to the router meant to lay the same ways shows as a change of the hash.
std::uint64_t drawnPointsHash(const CZNTProgram& program, std::uint64_t hash = 0xcbf29ce484222325ULL)
{
    const auto mix = [&hash](std::int64_t value) { hash = (hash ^ std::uint64_t(value)) * 0x100000001b3ULL; };
    for (const auto& e : program.mp_Fbd->mf_GetConnectItemsMap()) {
        mix(e.value->mfi_GetFromId());
        mix(e.value->mfi_GetToId());
        for (QPoint p : e.value->mfp_GetPoints()) {
            mix(p.x());
            mix(p.y());
        }
    }
    return hash;
}

// The programs of one size each read-back is timed on, and of a span of
// sizes for each second-series type.
constexpr int kSeededPrograms = 20;
constexpr int kFirstSecondType = 3, kLastType = 9;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A program of the set: what makes it again in another process, and its image.
struct SeededProgram {
    int type = 0;
    int blocks = 0;
    unsigned seed = 0;
    // Whether blocks snap to the grid: off, their pins' rows lie anywhere.
    bool snap = true;
    CodeImage image;
};

// The grid a program is made and read back on: snapping or not.
CZNTGrid snapAs(bool snap)
{
    return {.mb_GridChecked = snap ? 1 : 0};
}

// kSeededPrograms programs of each type the set takes; where the sizes
// span [fewest, most], each of its own number of blocks and every other
// one made and read with grid snapping off. Seeds code generation refuses
// are passed over.
std::vector<SeededProgram> seededPrograms(int fewest, int most, int series)
{
    std::vector<int> types{typeOf(series)};
    if (fewest < most)
        for (types.clear(); int(types.size()) <= kLastType - kFirstSecondType;)
            types.push_back(kFirstSecondType + int(types.size()));
    std::vector<SeededProgram> programs;
    for (int type : types) {
        const unsigned first = fewest < most ? kSeed + 1000 * unsigned(type) : kSeed;
        int made = 0;
        for (unsigned seed = first; made < kSeededPrograms && seed < first + 4 * kSeededPrograms; ++seed) {
            SeededProgram p{type, fewest + (made * 13 + type * 7) % (most - fewest + 1), seed, fewest == most || made % 2 == 0, {}};
            if (kal::testfakes::WriteImage(p.type, p.blocks, p.seed, p.image, snapAs(p.snap))) {
                programs.push_back(std::move(p));
                ++made;
            }
        }
    }
    return programs;
}

// What one read-back in a fresh process took: its processor time, the
// memory the process took at its peak over what it held before the read,
// and what it still holds after it once the program is closed.
struct FirstRead {
    double ms = 0;
    double peakMb = 0;
    double keptMb = 0;
};

// The process's resident memory now and at its peak, in megabytes.
std::pair<double, double> residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    double now = 0, peak = 0;
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n')) {
            const QList<QByteArray> words = line.simplified().split(' ');
            if (words.size() >= 2 && words[0] == "VmRSS:")
                now = words[1].toDouble() / 1024;
            if (words.size() >= 2 && words[0] == "VmHWM:")
                peak = words[1].toDouble() / 1024;
        }
    return {now, peak};
}

// Reads the program back as the first read-back of this process; prints
// what it took.
int readOnce(int type, int blocks, unsigned seed, bool snap)
{
    CodeImage image;
    if (!kal::testfakes::WriteImage(type, blocks, seed, image, snapAs(snap)))
        return 1;
    // The peak counts from here: writing 5 there resets it.
    if (QFile clear(QStringLiteral("/proc/self/clear_refs")); clear.open(QIODevice::WriteOnly))
        clear.write("5");
    const double before = residentMb().first;
    CZNTPLCReader reader;
    const double start = threadSeconds();
    CZNTProgram program = kal::testfakes::ReadBack(reader, image, snapAs(snap));
    const double took = threadSeconds() - start;
    if (!program)
        return 1;
    program.mf_Close();
    const auto [after, peak] = residentMb();
    std::printf("%.3f %.1f %.1f\n", took * 1e3, peak - before, after - before);
    return 0;
}

constexpr const char* kReadOnce = "--read-once";

// The program read back in a process of its own; all zero where that failed.
FirstRead readInOwnProcess(const SeededProgram& p)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(),
                  {QString::fromLatin1(kReadOnce), QString::number(p.type), QString::number(p.blocks), QString::number(p.seed),
                   QString::number(int(p.snap))});
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return {};
    const QList<QByteArray> figures = process.readAllStandardOutput().simplified().split(' ');
    return figures.size() == 3 ? FirstRead{figures[0].toDouble(), figures[1].toDouble(), figures[2].toDouble()} : FirstRead{};
}

// Each iteration reads back every program of the set once, timed by the
// processor time it takes. Reported: the median, the 99th percentile and
// the worst program's mean time, the nanoseconds per unit of drawn wire over
// the whole set, and the slowest program read first in a process of its
// own beside its mean time here.
void BM_ReadBackDrawing(benchmark::State& state)
{
    const std::vector<SeededProgram> programs = seededPrograms(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    if (programs.empty()) {
        state.SkipWithError("code generation refused every program");
        return;
    }
    const auto readBack = [&state](const SeededProgram& p, double& took, int& length, std::uint64_t& hash) {
        CZNTPLCReader reader;
        const double start = threadSeconds();
        CZNTProgram program = kal::testfakes::ReadBack(reader, p.image, snapAs(p.snap));
        took = threadSeconds() - start;
        if (!program) {
            state.SkipWithError("a program was not built");
            return false;
        }
        length = drawnLength(program);
        hash = drawnPointsHash(program);
        program.mf_Close();
        return true;
    };
    // One read before the timed ones: the first of a process is timed apart.
    double took = 0;
    int length = 0;
    std::uint64_t hash = 0;
    if (!readBack(programs.front(), took, length, hash))
        return;
    std::vector<double> seconds(programs.size(), 0.0);
    std::vector<int> lengths(programs.size(), 0);
    std::vector<std::uint64_t> hashes(programs.size(), 0);
    int rounds = 0;
    for (auto _ : state) {
        double total = 0;
        for (size_t k = 0; k < programs.size(); ++k) {
            if (!readBack(programs[k], took, lengths[k], hashes[k]))
                return;
            seconds[k] += took;
            total += took;
        }
        state.SetIterationTime(total);
        ++rounds;
    }
    std::vector<double> mean;
    double allTime = 0, allLength = 0;
    for (size_t k = 0; k < programs.size(); ++k) {
        hash = (hash ^ hashes[k]) * 0x100000001b3ULL;
        mean.push_back(seconds[k] / std::max(rounds, 1));
        allTime += mean.back();
        allLength += lengths[k];
    }
    const size_t slowest = size_t(std::max_element(mean.begin(), mean.end()) - mean.begin());
    const FirstRead first = readInOwnProcess(programs[slowest]);
    state.counters["programs"] = double(programs.size());
    state.counters["median_ms"] = median(mean) * 1e3;
    state.counters["p99_ms"] = percentile(mean, 0.99) * 1e3;
    state.counters["worst_ms"] = mean[slowest] * 1e3;
    state.counters["worst_type"] = programs[slowest].type;
    state.counters["worst_blocks"] = programs[slowest].blocks;
    state.counters["worst_seed"] = programs[slowest].seed;
    state.counters["worst_snap"] = programs[slowest].snap;
    state.counters["first_ms"] = first.ms;
    state.counters["first_peak_mb"] = first.peakMb;
    state.counters["first_kept_mb"] = first.keptMb;
    state.counters["length"] = allLength / double(programs.size());
    state.counters["ns_per_unit"] = allLength > 0 ? allTime * 1e9 / allLength : 0;
    // The low 48 bits, which a counter's double holds exactly.
    state.counters["points_hash"] = double(hash & 0xffffffffffffULL);
}
BENCHMARK(BM_ReadBackDrawing)
    ->ArgNames({"blocks", "to", "series"})
    ->Args({16, 16, 0})
    ->Args({16, 16, 1})
    ->Args({32, 32, 0})
    ->Args({32, 32, 1})
    ->Args({64, 64, 0})
    ->Args({64, 64, 1})
    ->Args({200, 200, 1})
    ->Args({150, 200, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The long run over the random programs of 150 to 200 blocks the drawing
// test makes from its seeds (the type, the size and grid snapping follow
// from the seed as there), each read back once: the tail a user may meet
// shows only over many programs. Reported: the median, the 99th percentile
// and the worst, the seed of the worst, and how many took over 200 and
// over 300 ms, and a hash of the drawings laid; the slowest ten are
// printed. It takes minutes: a user runs it by hand
// (--benchmark_filter=LargeTail).
// Arguments: the first seed and how many.
void BM_ReadBackLargeTail(benchmark::State& state)
{
    struct Timed {
        double ms;
        int seed, type, blocks;
    };
    std::vector<Timed> timed;
    std::uint64_t hash = 0;
    for (auto _ : state) {
        timed.clear();
        hash = 0;
        double total = 0;
        for (int seed = int(state.range(0)); seed < int(state.range(0) + state.range(1)); ++seed) {
            const Timed program{0, seed, kFirstSecondType + seed % (kLastType + 1 - kFirstSecondType), 150 + seed * 7 % 51};
            const CZNTGrid grid = snapAs(seed % 2 != 0);
            CodeImage image;
            if (!kal::testfakes::WriteImage(program.type, program.blocks, unsigned(seed), image, grid))
                continue;
            CZNTPLCReader reader;
            const double start = threadSeconds();
            CZNTProgram read = kal::testfakes::ReadBack(reader, image, grid);
            const double took = threadSeconds() - start;
            if (!read) {
                state.SkipWithError("a program was not built");
                return;
            }
            hash = (hash ^ drawnPointsHash(read)) * 0x100000001b3ULL;
            read.mf_Close();
            timed.push_back(program);
            timed.back().ms = took * 1e3;
            total += took;
        }
        state.SetIterationTime(total);
    }
    if (timed.empty())
        return;
    std::vector<double> ms;
    for (const Timed& t : timed)
        ms.push_back(t.ms);
    std::sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) { return a.ms > b.ms; });
    for (size_t k = 0; k < std::min<size_t>(timed.size(), 10); ++k)
        std::fprintf(stderr, "seed %d: %.1f ms (type %d, %d blocks)\n", timed[k].seed, timed[k].ms, timed[k].type, timed[k].blocks);
    const auto over = [&ms](double limit) { return double(std::count_if(ms.begin(), ms.end(), [limit](double t) { return t > limit; })); };
    state.counters["programs"] = double(timed.size());
    state.counters["median_ms"] = median(ms);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["worst_ms"] = timed.front().ms;
    state.counters["worst_seed"] = timed.front().seed;
    state.counters["over_200"] = over(200);
    state.counters["over_300"] = over(300);
    state.counters["points_hash"] = double(hash & 0xffffffffffffULL);
}
BENCHMARK(BM_ReadBackLargeTail)
    ->ArgNames({"first", "count"})
    ->Args({0, 1000})
    ->Args({1000, 1000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// Code images read out of controllers whose drawings were slow to lay out,
// kept in data/: the controller type, then the header and the code as the
// controller holds them (the code's zeros at its end left off).
const char* const kSlowImages[] = {"type7-181-blocks.image", "type6-197-blocks.image", "type8-198-blocks.image"};

// Each of the slow images read back with grid snapping on and off, timed
// by the processor time of each read over the iterations: the median, the
// 99th percentile and the worst.
void BM_ReadBackSlowImages(benchmark::State& state)
{
    const char* name = kSlowImages[state.range(0)];
    const bool snap = state.range(1) != 0;
    CodeImage image;
    if (!kal::testfakes::ReadImageFile(QString::fromUtf8(KAL_READBACK_IMAGES) + u'/' + QString::fromLatin1(name), image)) {
        state.SkipWithError("the image could not be read");
        return;
    }
    std::vector<double> ms;
    int wires = 0;
    std::uint64_t hash = 0;
    for (auto _ : state) {
        CZNTPLCReader reader;
        const double start = threadSeconds();
        CZNTProgram program = kal::testfakes::ReadBack(reader, image, snapAs(snap));
        const double took = threadSeconds() - start;
        if (!program) {
            state.SkipWithError("the program was not built");
            return;
        }
        wires = wireCount(program);
        hash = drawnPointsHash(program);
        program.mf_Close();
        ms.push_back(took * 1e3);
        state.SetIterationTime(took);
    }
    state.SetLabel(name);
    state.counters["wires"] = wires;
    state.counters["median_ms"] = median(ms);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["worst_ms"] = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
    state.counters["points_hash"] = double(hash & 0xffffffffffffULL);
}
BENCHMARK(BM_ReadBackSlowImages)
    ->ArgNames({"image", "snap"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Iterations(10)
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
    const auto setUp = [] {
        RegisterModelClasses();
        RegisterLogicClasses();
        RegisterArithClasses();
        RegisterAnalogClasses();
        RegisterDisplayClasses();
    };
    // A read-back of its own (readInOwnProcess): the type, blocks, seed and
    // snapping.
    if (argc == 6 && std::strcmp(argv[1], kReadOnce) == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        setUp();
        return readOnce(std::atoi(argv[2]), std::atoi(argv[3]), unsigned(std::strtoul(argv[4], nullptr, 10)), std::atoi(argv[5]) != 0);
    }
    return RunOffscreenBenchmarks<QGuiApplication>(argc, argv, setUp);
}
