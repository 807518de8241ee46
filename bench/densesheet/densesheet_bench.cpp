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

#include "app/systemicons.h"
#include "editor/fbdview.h"
#include "model/doc.h"
#include "model/fbddoc.h"
#include "model/wireruns.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

void BM_PaintDenseSheet(benchmark::State& state)
{
    CZNTDoc::ms_SystemIconPainter = [](QPainter* p, const QByteArray& name, int iconState, int set, QPoint pos) {
        return CZNTSystemIcons::mfb_DrawSystemIcon(p, name, iconState, set, pos);
    };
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
    CZNTDoc::ms_SystemIconPainter = nullptr;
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

// The sheet painted at every zoom, as PNG files in `folder`: what two builds
// are compared by.
void dumpForComparison(const QString& folder)
{
    CZNTDoc::ms_SystemIconPainter = [](QPainter* p, const QByteArray& name, int iconState, int set, QPoint pos) {
        return CZNTSystemIcons::mfb_DrawSystemIcon(p, name, iconState, set, pos);
    };
    CZNTProgram program = makeDenseSheetProgram();
    for (int zoom = 0; zoom < 7; ++zoom) {
        CFBDView view(program.mp_Fbd.get(), 0);
        view.mf_SetZoom(zoom);
        view.mf_SetScrollPos({0, 0});
        QImage image(denseSheetPixels(program) * 2, QImage::Format_RGB32);
        {
            QPainter painter(&image);
            view.mf_Render(painter, image.rect());
        }
        image.save(folder + QStringLiteral("/dense-zoom%1.png").arg(zoom));
    }
    CZNTDoc::ms_SystemIconPainter = nullptr;
}

} // namespace

BENCHMARK(BM_PaintDenseSheet)->ArgNames({"window", "runs"})->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintDenseSheetFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and files of the run stay in a folder of its own.
    QTemporaryDir home;
    qputenv("KAL_HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("KAL_BENCH_DUMP"))
        dumpForComparison(qEnvironmentVariable("KAL_BENCH_DUMP"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
