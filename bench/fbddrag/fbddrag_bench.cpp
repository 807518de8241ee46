// One step of dragging 50 selected gates joined by 100 wires across an FBD
// sheet: the mouse move (the blocks move, their wires are re-routed) and
// the repaint of the view. Goal: 8 ms or less per step.
#include <benchmark/benchmark.h>

#include "common/benchmain.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "common/gatesheet.h"
#include "editor/fbdview.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/grid.h"
#include "model/programfile.h"

namespace {

void BM_DragFiftyBlocksWithHundredWires(benchmark::State& state)
{
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram();
    CFBDDoc* doc = program.mp_Fbd.get();
    doc->mfr_Grid().mb_GridChecked = 0;
    doc->mfpC_GetFBDWindow(0)->mfpC_GetBaseRect()->mf_SetRect(DocRect(42, 42, 2400, 1600));
    std::vector<CZNTBlockItem*> gates;
    for (int k = 0; k < 50; ++k)
        gates.push_back(addGate(doc, k + 1, QPoint(200 + (k % 10) * 180, 150 + (k / 10) * 200)));
    // Two wires into every gate: from the one before it and from one further on.
    for (int k = 1; k < 50; ++k) {
        addWire(doc, gates[k - 1], 4, gates[k], 0);
        addWire(doc, gates[(k + 17) % 50], 4, gates[k], 1);
    }
    addWire(doc, gates[49], 4, gates[0], 0);
    addWire(doc, gates[48], 4, gates[0], 1);

    CFBDView view(doc, 0);
    view.resize(1200, 900);
    view.OnInitialUpdate();
    view.OnEditSelectAll();
    QImage image(view.viewport()->size(), QImage::Format_RGB32);
    QPoint grab(218, 174);
    view.OnLButtonDown(1, grab);
    int step = 0;
    for (auto _ : state) {
        // Back and forth, so the blocks stay on the sheet.
        const int dx = (step++ / 20) % 2 == 0 ? 3 : -3;
        grab += QPoint(dx, 1 - 2 * (step % 2));
        view.OnMouseMove(1, grab);
        QPainter painter(&image);
        view.mf_Render(painter, image.rect());
    }
    view.OnLButtonUp(1, grab);
}

BENCHMARK(BM_DragFiftyBlocksWithHundredWires)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks<QApplication>(argc, argv);
}
