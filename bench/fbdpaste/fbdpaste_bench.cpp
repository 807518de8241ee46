// The clipboard and the undo store with a large selection: pasting 200
// gates joined by 300 wires into an empty sheet, and undoing and redoing
// the deletion of all of them. Goal: 100 ms or less each.
#include <benchmark/benchmark.h>

#include "common/benchmain.h"

#include <QApplication>

#include "common/gatesheet.h"
#include "blocks/logic/logicclasses.h"
#include "editor/fbdview.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/grid.h"
#include "model/programfile.h"
#include "model/register.h"

namespace {

// A second-series program whose main sheet holds 200 gates and 300 wires.
CZNTProgram bigProgram()
{
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram(nullptr, 3);
    CFBDDoc* doc = program.mp_Fbd.get();
    doc->mfr_Grid().mb_GridChecked = 0;
    doc->mfpC_GetFBDWindow(0)->mfpC_GetBaseRect()->mf_SetRect(DocRect(42, 42, 4200, 3400));
    std::vector<CZNTBlockItem*> gates;
    for (int k = 0; k < 200; ++k)
        gates.push_back(addGate(doc, k + 1, QPoint(200 + (k % 20) * 180, 150 + (k / 20) * 200)));
    // A chain through pin 0 of gates 1 to 199: 199 wires.
    for (int k = 1; k < 200; ++k)
        addWire(doc, gates[size_t(k - 1)], 4, gates[size_t(k)], 0);
    // The other 101 wires bring the total to the 300 that the paste checks for. 13 shares no
    // factor with 200, so no input gets two wires: k = 0 joins gate 3 to gate 50, k = 1 joins gate
    // 10 to gate 63. A gate is never wired to itself either, because source and target numbers
    // always differ by an odd amount.
    for (int k = 0; k < 101; ++k)
        addWire(doc, gates[size_t((k * 7 + 3) % 200)], 4, gates[size_t((k * 13 + 50) % 200)], 1);
    return program;
}

// Selects the whole main sheet and returns its clipboard form. The source program and its view end
// here; only the bytes go on to the paste.
QByteArray copiedBytes()
{
    CZNTProgram program = bigProgram();
    CFBDView view(program.mp_Fbd.get(), 0);
    view.OnInitialUpdate();
    view.mfi_SelectObj(nullptr, false);
    view.mf_SelectSheetContents(0);
    const QByteArray bytes = view.mfC_CopyData();
    return bytes;
}

// Measures mfb_PasteData into a fresh program on each pass. Reusing one target would add to the
// sheet, and the count of 300 would fail on the second pass.
void BM_PasteTwoHundredBlocksAndThreeHundredWires(benchmark::State& state)
{
    const QByteArray bytes = copiedBytes();
    for (auto _ : state) {
        state.PauseTiming();
        CZNTProgram target = CZNTProgramFile::mfC_NewProgram();
        target.mp_Fbd->mfr_Grid().mb_GridChecked = 0;
        target.mp_Fbd->mfpC_GetFBDWindow(0)->mfpC_GetBaseRect()->mf_SetRect(DocRect(42, 42, 4200, 3400));
        // Held by pointer so that the view can be destroyed at a chosen point, while the clock is
        // stopped and before its document goes.
        auto view = std::make_unique<CFBDView>(target.mp_Fbd.get(), 0);
        view->OnInitialUpdate();
        state.ResumeTiming();
        const bool pasted = view->mfb_PasteData(bytes);
        // The wire count is checked as well as the result, so a partial paste cannot pass as a
        // fast one.
        if (!pasted || target.mp_Fbd->mf_GetConnectObjs().size() != 300) {
            state.SkipWithError("the paste failed");
            break;
        }
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
}

void BM_UndoAndRedoTheirDeletion(benchmark::State& state)
{
    CZNTProgram program = bigProgram();
    CFBDView view(program.mp_Fbd.get(), 0);
    view.OnInitialUpdate();
    view.mfi_SelectObj(nullptr, false);
    view.mf_SelectSheetContents(0);
    // The deletion is done once, untimed. Each pass then undoes and redoes it, ending with the
    // sheet deleted again, as the next undo needs.
    view.OnEditDelete();
    for (auto _ : state) {
        view.OnEditUndo();
        view.OnEditRedo();
    }
}

BENCHMARK(BM_PasteTwoHundredBlocksAndThreeHundredWires)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoAndRedoTheirDeletion)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The classes are registered before a benchmark builds its first program.
    return RunOffscreenBenchmarks<QApplication>(argc, argv, [] {
        RegisterModelClasses();
        RegisterLogicClasses();
    });
}
