// The code-size estimate runs after every edit; the generation pass with
// simulator objects runs at every write to the simulated controller.
#include "appstate/zntapp.h"
#include "blocks/arith/register.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/gates.h"
#include "blocks/logic/logicclasses.h"
#include "forge/encode.h"
#include "model/connect.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/pin.h"
#include "model/programfile.h"
#include "model/register.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

void addWire(CFBDDoc& doc, CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin)
{
    auto* wire = new CZNTConnect(DocRect(), &doc);
    const int id = doc.mfi_CreateConnectObjsId();
    wire->mf_SetId(id);
    wire->mf_SetFromPin(from->mfui_GetDeviceLetter(), from->mfui_GetDeviceNo(), fromPin);
    wire->mf_SetFromPinId(from->mfi_GetId());
    wire->mf_SetToPin(to->mfui_GetDeviceLetter(), to->mfui_GetDeviceNo(), toPin);
    wire->mf_SetToPinId(to->mfi_GetId());
    doc.mf_AddConnectObj(id, wire);
    from->mfpC_GetPinObj(fromPin)->mf_SetPinConnect(id);
    to->mfpC_GetPinObj(toPin)->mf_SetPinConnect(id);
}

int bitOutput(const CZNTBlockItem* block)
{
    for (int i = 0; i < block->mfi_GetNoOfPins(); ++i)
        if (block->mfpC_GetPinObj(i)->mfi_GetPinType() == PIN_BIT_OUT)
            return i;
    return 0;
}

// 200 blocks on a type 3 controller: delays, Boolean blocks and AND gates,
// each fed by the one before.
CZNTProgram makeProgram()
{
    RegisterModelClasses();
    RegisterLogicClasses();
    RegisterArithClasses();
    theApp().mi_TargetPLCType = 3;
    theApp().mi_ControllerSeries = 1;
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram();
    CFBDDoc& fbd = *program.mp_Fbd;
    CZNTBlockItem* previous = fbd.mfpC_GetBlockItem(10001);
    for (int n = 1; n <= 200; ++n) {
        CZNTBlockItem* block = nullptr;
        switch (n % 3) {
        case 0: block = new CZNTFuncDelay(QPoint(20 * n, 100), unsigned(n), &fbd); break;
        case 1: {
            auto* b = new CZNTFuncBool(QPoint(20 * n, 100), unsigned(n), &fbd);
            b->mf_SetParams({{}, "4=0*!1+2"});
            block = b;
            break;
        }
        default: block = new CZNTFuncAnd(QPoint(20 * n, 100), unsigned(n), &fbd); break;
        }
        block->mf_SetId(n);
        fbd.mf_AddBlockItem(n, block);
        addWire(fbd, previous, bitOutput(previous), block, 0);
        previous = block;
    }
    return program;
}

void BM_CalcCodeSize(benchmark::State& state)
{
    CZNTProgram program = makeProgram();
    CFBDDoc& fbd = *program.mp_Fbd;
    CEncode encode;
    encode.mf_GetmE_Virtual(fbd.mfpC_GetVirtualDevice());
    __UserProgramInfo info;
    info.mi_TargetPLC = 3;
    __CodeInfo code;
    for (auto _ : state)
        benchmark::DoNotOptimize(encode.mfi_CalcCodeSize(&info, *fbd.mf_GetBlockItemsMap(), fbd.mf_GetConnectItemsMap(), &code));
    state.counters["bytes"] = code.mi_CodeSize;
}
BENCHMARK(BM_CalcCodeSize)->Unit(benchmark::kMicrosecond);

void BM_PassWithSimulatorObjects(benchmark::State& state)
{
    CZNTProgram program = makeProgram();
    CFBDDoc& fbd = *program.mp_Fbd;
    CEncode encode;
    encode.mf_GetmE_Virtual(fbd.mfpC_GetVirtualDevice());
    __UserProgramInfo info;
    info.mi_TargetPLC = 3;
    int result = 0;
    for (auto _ : state)
        result = encode.mfi_GenerateExecuteCode(1, &info, *fbd.mf_GetBlockItemsMap(), fbd.mf_GetConnectItemsMap(), 1);
    state.counters["result"] = result;
    state.counters["objects"] = double(CEncode::m_SimExecuteCode.size());
}
BENCHMARK(BM_PassWithSimulatorObjects)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
