// The code-size estimate runs after every edit; the generation pass with
// simulator objects runs at every write to the simulated controller.
#include "common/fbdwiring.h"
#include "blocks/arith/register.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/gates.h"
#include "blocks/logic/logicclasses.h"
#include "forge/decode.h"
#include "forge/encode.h"
#include "forge/fbdmidcomp.h"
#include "kinds/programheader.h"
#include "model/connect.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/pin.h"
#include "model/fbdwnd.h"
#include "model/programfile.h"
#include "model/userfunc.h"
#include "model/register.h"

#include <benchmark/benchmark.h>

#include "common/benchmain.h"

#include <QGuiApplication>

namespace {

using kal::testfakes::AddWire;

// Index of the block's first pin of type PIN_BIT_OUT, found by a search because the kinds of block
// have their outputs at different places. A block without such a pin gives 0.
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
    // Main passes no set-up function, so the classes are registered here, before the program is
    // created.
    RegisterModelClasses();
    RegisterLogicClasses();
    RegisterArithClasses();
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram(nullptr, 3);
    CFBDDoc& fbd = *program.mp_Fbd;
    fbd.mb_RegisterDevices = 0; // built whole, not checked block by block
    // Block 10001 is already in a new program; its output starts the chain by feeding block 1.
    CZNTBlockItem* previous = fbd.mfpC_GetBlockItem(10001);
    for (int n = 1; n <= 200; ++n) {
        CZNTBlockItem* block = nullptr;
        // The kinds take turns: block 1 is Boolean, block 2 an AND gate, block 3 a delay. Over 200
        // blocks that makes 67, 67 and 66.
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
        // The id is set before the block goes into the document under the same number, and the
        // wire follows once both of its ends are there.
        block->mf_SetId(n);
        fbd.mf_AddBlockItem(n, block);
        AddWire(fbd, previous, bitOutput(previous), block, 0);
        previous = block;
    }
    return program;
}

// Times only the size estimate. The encoder, the program information and the result record are
// kept between passes, and the counter shows the size left by the last one.
void BM_CalcCodeSize(benchmark::State& state)
{
    CZNTProgram program = makeProgram();
    CFBDDoc& fbd = *program.mp_Fbd;
    CEncode encode;
    // Called for its effect, not its result: the encoder is given the document's virtual device
    // before the first pass.
    encode.mf_GetmE_Virtual(fbd.mfpC_GetVirtualDevice());
    __UserProgramInfo info;
    // Must agree with the controller type that makeProgram gives the program, which is 3.
    info.mi_TargetPLC = 3;
    __CodeInfo code;
    for (auto _ : state)
        benchmark::DoNotOptimize(encode.mfi_CalcCodeSize(&info, *fbd.mf_GetBlockItemsMap(), fbd.mf_GetConnectItemsMap(), &code));
    state.counters["bytes"] = code.mi_CodeSize;
}
BENCHMARK(BM_CalcCodeSize)->Unit(benchmark::kMicrosecond);

// Runs the generation pass with 1 as its first argument, where ReadBack passes 0. The output
// counted here is m_SimExecuteCode, while ReadBack takes the parameter and code bytes.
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
    state.counters["objects"] = double(encode.m_SimExecuteCode.size());
}
BENCHMARK(BM_PassWithSimulatorObjects)->Unit(benchmark::kMicrosecond);

// 20 user functions each inside the one before, and the 200 blocks of the
// main sheet wired to each other and to NOT gates, 900 wires in all.
CZNTProgram makeNestedProgram()
{
    CZNTProgram program = makeProgram();
    CFBDDoc& fbd = *program.mp_Fbd;
    CZNTBlockItem* source = fbd.mfpC_GetBlockItem(10002);
    int sheet = 0;
    for (int depth = 0; depth < 20; ++depth) {
        const int id = fbd.mfi_CreateBlockItemsId('F', 0);
        // The sheet number follows from the block id: 9900 would give 1, 9901 would give 2.
        const int number = id - 9899;
        fbd.mb_UFKindsFromLists = 0;
        auto* uf = new CZNTUserFunc(QPoint(300, 300), number, 1, 0, 1, 0, CZNTUserFunc::mfi_IconHeightFor(1, 1), &fbd);
        // The function stands on the sheet made in the step before, and on the main sheet (0) at
        // first. Its own sheet is created next, under its number.
        uf->mf_SetWndId(sheet);
        fbd.mfpC_NewFbdWnd(number, 1, 0, 1, 0);
        fbd.mf_AddBlockItem(id, uf);
        AddWire(fbd, source, bitOutput(source), uf, 0);
        // The next function is fed from the block that stands for pin 0 inside this sheet, so the
        // wire and both of its ends share one sheet.
        source = fbd.mfpC_GetBlockItem(fbd.mfpC_GetFBDWindow(number)->mfi_GetIoRectIdOfPin(0));
        sheet = number;
    }
    // Wires from each block's output to all the inputs of the next gate.
    while (fbd.m_ConnectItems.GetCount() < 900) {
        // Starts at 2 because the source is block n - 1. The limit of 900 is tested again at each
        // pin, as one gate can take several wires.
        for (int n = 2; n <= 200 && fbd.m_ConnectItems.GetCount() < 900; ++n) {
            CZNTBlockItem* from = fbd.mfpC_GetBlockItem(n - 1);
            CZNTBlockItem* to = fbd.mfpC_GetBlockItem(n);
            // Pin 0 already has its wire from makeProgram. The scan ends at the first pin that is
            // not an input, and inputs already wired are passed over.
            for (int pin = 1; pin < to->mfi_GetNoOfPins() && to->mfpC_GetPinObj(pin)->mfb_IsInputPin(); ++pin)
                if (to->mfpC_GetPinObj(pin)->mfi_GetRawWireId() == -1 && fbd.m_ConnectItems.GetCount() < 900)
                    AddWire(fbd, from, bitOutput(from), to, pin);
        }
        // One pass over the chain is made; whatever is still short of 900 comes from the NOT gates
        // below.
        break;
    }
    // The rest: NOT gates fed by I03.
    for (int n = 201; fbd.m_ConnectItems.GetCount() < 900; ++n) {
        // Numbers go on from 201, after the chain's 1 to 200, and the gates stand in a row of
        // their own from x = 20. Each brings one wire, which is what ends the loop.
        auto* gate = new CZNTFuncNot(QPoint(20 * (n - 200), 400), unsigned(n), &fbd);
        gate->mf_SetId(n);
        fbd.mf_AddBlockItem(n, gate);
        AddWire(fbd, fbd.mfpC_GetBlockItem(10003), 0, gate, 0);
    }
    return program;
}

void BM_PrepareAndRestore(benchmark::State& state)
{
    CZNTProgram program = makeNestedProgram();
    CFBDDoc& fbd = *program.mp_Fbd;
    for (auto _ : state) {
        // The object lives for one pass, so its construction and its destruction are both timed.
        // The block count is read while it exists.
        CZNTForgeMaps flat(&fbd);
        benchmark::DoNotOptimize(fbd.m_BlockItems.GetCount());
    }
    state.counters["wires"] = fbd.m_ConnectItems.GetCount();
}
BENCHMARK(BM_PrepareAndRestore)->Unit(benchmark::kMillisecond);

// The 200-block program's image as read back, with link tables: what a
// verify decodes and then compares with the open diagram.
struct ReadBack {
    CZNTProgram program = makeProgram();
    CDecode decoder;
    CMidBlockMap mids;
    CMidConnectMap wires;

    // Generates the program's code once and loads the header and the code into the decoder as two
    // blocks of fixed size. The program stays a member, because the compare benchmark needs the
    // diagram the image came from.
    ReadBack()
    {
        CFBDDoc& fbd = *program.mp_Fbd;
        CEncode encode;
        encode.mf_GetmE_Virtual(fbd.mfpC_GetVirtualDevice());
        __UserProgramInfo info;
        info.mi_TargetPLC = 3;
        encode.mfi_GenerateExecuteCode(0, &info, *fbd.mf_GetBlockItemsMap(), fbd.mf_GetConnectItemsMap(), 1);
        decoder.mf_WriteHeader(encode.m_ExecuteParameter.mB_Bytes.data(), CEncode::kHeaderSize);
        decoder.mf_WriteExeCode(encode.mB_ExecuteCode.data(), CEncode::kCodeSize);
        // a hundred link devices of each kind
        std::uint8_t* header = nullptr;
        int size = 0;
        // Both arguments are filled in by the call. The link memory setting is written through the
        // returned pointer, so this has to come after mf_WriteHeader, which would otherwise
        // replace it.
        decoder.mf_GetExeHeaderInfo(header, size);
        kal::HeaderWriter(header).setByte(kal::header::kLinkMemory, 2);
    }
    // Can be called repeatedly: both maps are emptied first, so the objects counted afterwards
    // come from one decode only.
    int Decode()
    {
        decoder.mf_SetPLCType(3);
        __UserProgramInfo info;
        info.mi_TargetPLC = 3;
        mids.RemoveAll();
        wires.RemoveAll();
        return decoder.mfi_DecodeToMiddle(info, mids, wires);
    }
};

void BM_DecodeFullImage(benchmark::State& state)
{
    // The image is generated and loaded before the loop, so the time is that of decoding alone.
    ReadBack read;
    int result = 0;
    for (auto _ : state)
        result = read.Decode();
    state.counters["result"] = result;
    state.counters["objects"] = read.mids.GetCount();
    state.counters["records"] = read.decoder.mfC_Header().word(kal::header::kRecordCount);
}
BENCHMARK(BM_DecodeFullImage)->Unit(benchmark::kMicrosecond);

void BM_CompareWithDiagram(benchmark::State& state)
{
    ReadBack read;
    // Decoded once, outside the timing; without this call the maps would be empty and there would
    // be nothing to compare.
    read.Decode();
    CFBDDoc& fbd = *read.program.mp_Fbd;
    int result = 0;
    for (auto _ : state) {
        // A new comparer for each pass, so no state is carried over from the one before; creating
        // it is part of the time.
        CFBDMidComp comp;
        result = comp.mfi_CompareFBDMid(*fbd.mf_GetBlockItemsMap(), fbd.mf_GetConnectItemsMap(), read.mids, read.wires, 1);
    }
    state.counters["result"] = result;
}
BENCHMARK(BM_CompareWithDiagram)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks<QGuiApplication>(argc, argv);
}
