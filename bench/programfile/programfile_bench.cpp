// Open, save and close of a large program: the main sheet with 99 user
// functions, their 99 sub-sheets and about a thousand wires; and a full paint
// of its largest sheet, the main sheet, at 100 %.
#include "largeprogram.h"

#include "app/systemicons.h"
#include "editor/fbdview.h"
#include "model/doc.h"
#include "model/fbdbaserect.h"
#include "model/fbdwnd.h"

#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/messages.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

void BM_Save(benchmark::State& state)
{
    QTemporaryDir dir;
    CZNTProgram program = makeLargeProgram();
    const QString path = dir.filePath("large.kal");
    for (auto _ : state)
        benchmark::DoNotOptimize(program.mp_Hmi->OnSaveDocument(path));
    state.counters["wires"] = sizeOf(program).wires;
    state.counters["blocks"] = sizeOf(program).blocks;
}

// The large program saved in `dir`.
QString savedLargeProgram(const QTemporaryDir& dir)
{
    const QString path = dir.filePath("large.kal");
    CZNTProgram program = makeLargeProgram();
    program.mp_Hmi->OnSaveDocument(path);
    return path;
}

void BM_Open(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = savedLargeProgram(dir);
    for (auto _ : state) {
        CZNTProgram opened = CZNTProgramFile::mfC_Open(path);
        benchmark::DoNotOptimize(opened.mp_Fbd.get());
        state.PauseTiming();
        opened.mf_Close();
        state.ResumeTiming();
    }
}

void BM_Close(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = savedLargeProgram(dir);
    for (auto _ : state) {
        state.PauseTiming();
        CZNTProgram opened = CZNTProgramFile::mfC_Open(path);
        state.ResumeTiming();
        opened.mf_Close();
    }
}

void BM_PaintLargestSheet(benchmark::State& state)
{
    CZNTDoc::ms_SystemIconPainter = [](QPainter* p, const QByteArray& name, int iconState, int set, QPoint pos) {
        return CZNTSystemIcons::mfb_DrawSystemIcon(p, name, iconState, set, pos);
    };
    CZNTProgram program = makeLargeProgram();
    CFBDView view(program.mp_Fbd.get(), 0);
    view.mf_SetZoom(2); // 100 %
    view.mf_SetScrollPos({0, 0});
    const DocRect base = program.mp_Fbd->mfpC_GetFBDWindow(0)->mfpC_GetBaseRect()->mfC_GetRect();
    QImage image(QSize(base.right + 20, base.bottom + 20), QImage::Format_RGB32);
    // The whole sheet, or a patch of 200 x 150 pixels amid its blocks.
    const QRect area = state.range(0) ? QRect(600, 400, 200, 150) : image.rect();
    for (auto _ : state) {
        QPainter painter(&image);
        view.mf_Render(painter, area);
    }
    state.counters["pixels"] = double(area.width()) * area.height();
    CZNTDoc::ms_SystemIconPainter = nullptr;
}

} // namespace

BENCHMARK(BM_PaintLargestSheet)->ArgName("patch")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Close)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and files of the run stay in a folder of its own.
    QTemporaryDir home;
    qputenv("KAL_HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
