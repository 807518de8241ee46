// The two drawings the program lays out itself, the user waiting: a
// program read back from a controller without its stored copy (its code
// image decoded, the blocks placed and every wire routed), and a wizard
// result applied to a main sheet that already holds a read-back program
// (the new blocks placed between the old ones, every wire routed again).
// Arguments: the number of blocks, and for the read-back the controller
// series (0 first, 1 second). Aim: 64 blocks under 50 ms, and at most four
// times the time of 16. A second-series program holds up to 200 blocks,
// the largest a user can read back: its time is taken too. The wizard
// numbers its blocks up to 64 only, so its largest sheet holds 56 blocks and
// leaves the result room for its own.
#include "common/benchmain.h"
#include "common/randomdesign.h"
#include "common/randomprogram.h"
#include "common/testservices.h"

#include "app/midreaders.h"
#include "appstate/zntapp.h"
#include "blocks/analog/register.h"
#include "blocks/arith/register.h"
#include "blocks/display/register.h"
#include "blocks/logic/logicclasses.h"
#include "forge/decode.h"
#include "forge/encode.h"
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/iorect.h"
#include "model/programfile.h"
#include "model/register.h"
#include "online/plcaccess.h"
#include "online/plcreader.h"
#include "wizard/apply/wizardapply.h"
#include "wizard/model/wizservices.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <random>

namespace {

constexpr unsigned kSeed = 2024;

// The services a program read back needs: the readers of decoded values,
// the wizard's apply step, and a code size every program fits.
struct ProgramServices {
    ProgramServices()
    {
        services.mp_WizardApplier = &applier;
        services.mp_CodeSize = &codeSize;
        reader.mf_Serve(services);
    }
    CZNTWizardResultApplier applier;
    ScriptedCodeSize codeSize;
    kal::app::MidSourceReader reader;
    CZNTServices services;
};

ProgramServices& programServices()
{
    static ProgramServices s;
    return s;
}

// The controller type of a series that the benchmarks program.
int typeOf(int series) { return series == 1 ? 3 : 0; }

void openControllerType(int type)
{
    theApp().mi_TargetPLCType = type;
    theApp().mi_ControllerSeries = CZNTApp::seriesOfType(type);
}

// A random program of `blocks` blocks written as the controller's code
// image: the decoder's buffers hold it afterwards. FALSE when code
// generation refused it.
bool writeImage(int type, int blocks)
{
    openControllerType(type);
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram(&programServices().services);
    std::mt19937 random(kSeed + unsigned(blocks));
    kal::testfakes::BuildRandomProgram(*program.mp_Fbd, random, blocks);
    CFBDDoc& doc = *program.mp_Fbd;
    doc.mf_GenerateMapsForForge();
    CEncode encode;
    const bool made = CZNTPLCAccess().mfb_GenerateCode(encode, doc, 0, 1);
    doc.mf_UpdateAfterForge();
    if (!made)
        return false;
    CDecode::mf_WriteHeader(CEncode::m_ExecuteParameter.mB_Bytes.data(), CEncode::kHeaderSize);
    CDecode::mf_WriteExeCode(CEncode::mB_ExecuteCode.data(), CEncode::kCodeSize);
    CDecode::mf_SetPLCType(type);
    return true;
}

// The program the decoder's buffers hold, decoded and built into a new
// program as Read from Controller builds it without a stored copy; none
// when a block could not be made.
CZNTProgram readBack(CZNTPLCReader& reader, int type)
{
    openControllerType(type);
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram(&programServices().services);
    if (reader.mfi_Decode() != 0)
        return {};
    reader.mp_Doc = program.mp_Fbd.get();
    if (reader.mfi_BuildDocument() != 1)
        return {};
    return program;
}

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

void BM_ReadBackDrawing(benchmark::State& state)
{
    const int blocks = int(state.range(0));
    const int type = typeOf(int(state.range(1)));
    if (!writeImage(type, blocks)) {
        state.SkipWithError("code generation refused the program");
        return;
    }
    int wires = 0, length = 0;
    for (auto _ : state) {
        CZNTPLCReader reader;
        CZNTProgram program = readBack(reader, type);
        if (!program) {
            state.SkipWithError("the program was not built");
            break;
        }
        wires = wireCount(program);
        length = drawnLength(program);
        state.PauseTiming();
        program.mf_Close();
        state.ResumeTiming();
    }
    state.counters["wires"] = wires;
    state.counters["length"] = length;
}
BENCHMARK(BM_ReadBackDrawing)
    ->ArgsProduct({{16, 32, 64}, {0, 1}})
    ->Args({200, 1})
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
    const int type = typeOf(1);
    if (!writeImage(type, blocks)) {
        state.SkipWithError("code generation refused the program");
        return;
    }
    CZNTPLCReader reader;
    CZNTProgram sheet = readBack(reader, type);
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
        CZNTProgram program = CZNTProgramFile::mfC_OpenContents(contents, QString(), &programServices().services);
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
