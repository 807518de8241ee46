// One step of dragging 50 selected gates joined by 100 wires across an FBD
// sheet: the mouse move (the blocks move, their wires are re-routed) and
// the repaint of the view. Goal: 8 ms or less per step.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "blocks/logic/gates.h"
#include "editor/fbdview.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/grid.h"
#include "model/programfile.h"

namespace {

CZNTFuncAnd* addGate(CFBDDoc* doc, int number, QPoint at)
{
    auto* gate = new CZNTFuncAnd(at, unsigned(number), doc);
    gate->mf_SetId(number);
    gate->mf_SetWndId(0);
    gate->mf_CreatePins();
    doc->m_BlockItems.SetAt(quint16(number), gate);
    return gate;
}

void addWire(CFBDDoc* doc, CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin)
{
    auto* wire = new CZNTConnect(DocRect(0, 0, 0, 0), doc);
    const int id = doc->mfi_CreateConnectObjsId();
    wire->mf_SetId(id);
    wire->mf_SetWndId(0);
    wire->mf_SetFromPin('B', from->mfui_GetDeviceNo(), fromPin);
    wire->mf_SetFromPinId(from->mfi_GetId());
    wire->mf_SetToPin('B', to->mfui_GetDeviceNo(), toPin);
    wire->mf_SetToPinId(to->mfi_GetId());
    wire->mf_SetWidth(2);
    doc->mf_AddConnectObj(id, wire);
    wire->mf_CalcWires();
}

void BM_DragFiftyBlocksWithHundredWires(benchmark::State& state)
{
    CZNTGrid::mb_GridChecked = 0;
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram();
    CFBDDoc* doc = program.mp_Fbd.get();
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
