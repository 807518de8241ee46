// A full paint of a dense sheet at 100 %: 200 gates with their pictures and
// comments and about 800 wires, the whole sheet and a window's worth of it,
// with the wires' straight segments laid as runs (runs:1) or all drawn by
// the pen (runs:0). Goal: 3 ms or less for the whole sheet on one core. Beside it its floor,
// the least work of its kind measured in the same run: the finished picture
// of the sheet copied over the whole image.
//
// With KAL_BENCH_DUMP set to a folder, the run first writes there the sheet
// painted at every zoom (PNG), what two builds can be compared by.
#include "densesheet.h"

#include "common/sheetbench.h"
#include "model/fbddoc.h"
#include "model/wireruns.h"

namespace {

void BM_PaintDenseSheet(benchmark::State& state)
{
    const SystemIconsScope icons;
    CZNTProgram program = makeDenseSheetProgram();
    CFBDView view(program.mp_Fbd.get(), 0);
    view.mf_SetZoom(2); // 100 %
    view.mf_SetScrollPos({0, 0});
    QImage image(denseSheetPixels(program), QImage::Format_RGB32);
    // The whole sheet, or the part a window of 1280 x 800 shows.
    const QRect area = state.range(0) ? QRect(0, 0, 1280, 800) : image.rect();
    SetWireRunsEnabled(state.range(1) != 0);
    for (auto _ : state) {
        QPainter painter(&image);
        view.mf_Render(painter, area);
    }
    SetWireRunsEnabled(true);
    state.counters["blocks"] = sizeOf(program).blocks;
    state.counters["wires"] = sizeOf(program).wires;
}

void BM_PaintDenseSheetFloor(benchmark::State& state)
{
    QImage sheet(denseSheetPixels(makeDenseSheetProgram()), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QImage image(sheet.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.drawImage(0, 0, sheet);
    }
}

} // namespace

BENCHMARK(BM_PaintDenseSheet)->ArgNames({"window", "runs"})->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintDenseSheetFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunProgramBenchmarks(argc, argv, [](const QString& folder) {
        CZNTProgram program = makeDenseSheetProgram();
        saveSheetAtEveryZoom(program.mp_Fbd.get(), denseSheetPixels(program) * 2, folder + QStringLiteral("/dense-zoom%1.png"));
    });
}
