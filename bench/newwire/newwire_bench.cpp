// A new wire drawn on a large main sheet, the user waiting for it: the
// editor's route between its two pins, then the check whether that route
// runs through a block or along a wire of another output, and where it does
// the clean way laid among the wires as drawn. The sheets are programs of
// 150 to 200 blocks read back from their code images (their wires laid by
// the program, so that the sheet is full but clean); on each, wires are
// drawn one at a time between random free pins and taken out again.
// Reported over all of them: the median, the 99th percentile and the worst
// time of the editor's route alone and of the whole laying, how many wires
// took a clean way, and how many still run through a block as laid.
#include "common/benchmain.h"
#include "common/cputime.h"
#include "common/readbackimage.h"

#include "blocks/analog/register.h"
#include "blocks/arith/register.h"
#include "blocks/display/register.h"
#include "blocks/logic/logicclasses.h"
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/fbddoc.h"
#include "model/grid.h"
#include "model/pin.h"
#include "model/programfile.h"
#include "model/register.h"
#include "online/plcreader.h"
#include "routing/addedwire.h"
#include "routing/netrouting.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr int kFirstType = 3, kLastType = 9;

// The main sheet's blocks with a pin of `type`, vacant where it is an input.
std::vector<std::pair<CZNTBlockItem*, int>> pinsOfType(CFBDDoc& doc, int type)
{
    std::vector<std::pair<CZNTBlockItem*, int>> pins;
    for (const auto& e : *doc.mf_GetBlockItemsMap()) {
        CZNTBlockItem* block = e.value;
        if (!block || block->mfi_GetWndId() != 0 || block->mfb_IsVacantSig())
            continue;
        for (int i = 0; i < block->mfi_GetNoOfPins(); ++i)
            if (CZNTPin* pin = block->mfpC_GetPinObj(i); pin && pin->mfi_GetPinType() == type && (!pin->mfb_IsInputPin() || pin->mfb_IsPinVacant()))
                pins.push_back({block, i});
    }
    std::sort(pins.begin(), pins.end(), [](const auto& a, const auto& b) {
        return std::pair{a.first->mfi_GetId(), a.second} < std::pair{b.first->mfi_GetId(), b.second};
    });
    return pins;
}

// A new wire from the output to the input, in the document as the wire tool
// makes it, its route not yet laid.
CZNTConnect* newWire(CFBDDoc& doc, CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin)
{
    const int id = doc.mfi_CreateConnectObjsId();
    if (id < 0)
        return nullptr;
    auto* wire = new CZNTConnect(DocRect(), &doc);
    wire->mf_SetId(id);
    wire->mf_SetWndId(0);
    wire->mf_SetFromPin(from->mfui_GetDeviceLetter(), from->mfui_GetDeviceNo(), fromPin);
    wire->mf_SetFromPinId(from->mfi_GetId());
    wire->mf_SetToPin(to->mfui_GetDeviceLetter(), to->mfui_GetDeviceNo(), toPin);
    wire->mf_SetToPinId(to->mfi_GetId());
    wire->mf_SetWidth(2);
    doc.mf_AddConnectObj(id, wire);
    return wire;
}

void takeOut(CFBDDoc& doc, CZNTConnect* wire)
{
    wire->mf_ResetConnectPin();
    doc.mf_RemoveConnectObj(wire->mfi_GetId());
    doc.mf_DecreamentConnectObjsId();
    delete wire;
}

// Each iteration draws `wires` new wires on each of `sheets` read-back
// programs, every other one made and read with grid snapping on.
void BM_NewWireOnLargeSheet(benchmark::State& state)
{
    const int sheets = int(state.range(0)), wires = int(state.range(1));
    std::vector<double> route, laying;
    int relaid = 0, throughBlocks = 0;
    for (auto _ : state) {
        route.clear();
        laying.clear();
        relaid = 0;
        throughBlocks = 0;
        double total = 0;
        for (int k = 0; k < sheets; ++k) {
            const unsigned seed = 7000 + unsigned(k);
            const int type = kFirstType + k % (kLastType + 1 - kFirstType), blocks = 150 + k * 7 % 51;
            const CZNTGrid grid{.mb_GridChecked = k % 2};
            kal::testfakes::CodeImage image;
            if (!kal::testfakes::WriteImage(type, blocks, seed, image, grid))
                continue;
            CZNTPLCReader reader;
            CZNTProgram program = kal::testfakes::ReadBack(reader, image, grid);
            if (!program)
                continue;
            CFBDDoc& doc = *program.mp_Fbd;
            const auto outputs = pinsOfType(doc, 0);
            const auto inputs = pinsOfType(doc, 2);
            const QList<DocRect> bodies = SheetBodies(doc, 0);
            std::mt19937 random(seed);
            for (int w = 0; w < wires && !outputs.empty() && !inputs.empty(); ++w) {
                const auto [from, fromPin] = outputs[random() % outputs.size()];
                const auto [to, toPin] = inputs[random() % inputs.size()];
                if (from == to || !to->mfpC_GetPinObj(toPin)->mfb_IsPinVacant())
                    continue;
                CZNTConnect* wire = newWire(doc, from, fromPin, to, toPin);
                if (!wire)
                    break;
                const double start = threadSeconds();
                wire->mf_CalcWires();
                const double routed = threadSeconds();
                relaid += LayDrawnWireClear(doc, wire) ? 1 : 0;
                const double laid = threadSeconds();
                route.push_back((routed - start) * 1e3);
                laying.push_back((laid - start) * 1e3);
                total += laid - start;
                throughBlocks += WayMeetsOthers(wire->mfp_GetPoints(), 0, bodies, {}) ? 1 : 0;
                takeOut(doc, wire);
            }
            program.mf_Close();
        }
        state.SetIterationTime(total);
    }
    state.counters["wires"] = double(laying.size());
    state.counters["relaid"] = double(relaid);
    state.counters["through_blocks"] = double(throughBlocks);
    state.counters["route_median_ms"] = percentile(route, 0.5);
    state.counters["route_p99_ms"] = percentile(route, 0.99);
    state.counters["route_worst_ms"] = route.empty() ? 0 : *std::max_element(route.begin(), route.end());
    state.counters["laying_median_ms"] = percentile(laying, 0.5);
    state.counters["laying_p99_ms"] = percentile(laying, 0.99);
    state.counters["laying_worst_ms"] = laying.empty() ? 0 : *std::max_element(laying.begin(), laying.end());
}
BENCHMARK(BM_NewWireOnLargeSheet)
    ->ArgNames({"sheets", "wires"})
    ->Args({40, 25})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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
