// Open, save and close of a large program: the main sheet with 99 user
// functions, their 99 sub-sheets and about a thousand wires; and a full paint
// of its largest sheet, the main sheet, at 100 %. Each beside its floor, the
// least work of its kind, measured in the same run: the compound file opened
// and its program stream read, the same bytes written as a compound file
// (with its sync to disk), and the finished picture of the sheet copied over
// the whole image.
//
// With KAL_BENCH_DUMP set to a folder, the run first writes there what two
// builds can be compared by: the main sheet painted at every zoom (PNG) and
// the large program as saved, and as saved again after opening it.
#include "largeprogram.h"

#include "common/sheetbench.h"

#include "app/systemicons.h"
#include "editor/fbdview.h"
#include "model/doc.h"
#include "model/fbdbaserect.h"
#include "model/fbdwnd.h"

#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/messages.h"
#include "platform/compoundfile.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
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

const QString kContentsStream = QStringLiteral("Contents");

void BM_SaveFloor(benchmark::State& state)
{
    QTemporaryDir dir;
    kal::platform::CompoundFile saved;
    saved.Open(savedLargeProgram(dir));
    const QByteArray contents = saved.stream(kContentsStream);
    const QString path = dir.filePath("floor.kal");
    for (auto _ : state) {
        kal::platform::CompoundFile file;
        file.setStream(kContentsStream, contents);
        benchmark::DoNotOptimize(file.Save(path));
    }
    state.counters["bytes"] = double(contents.size());
}

void BM_OpenFloor(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = savedLargeProgram(dir);
    for (auto _ : state) {
        kal::platform::CompoundFile file;
        file.Open(path);
        benchmark::DoNotOptimize(file.stream(kContentsStream).size());
    }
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

// The image the main sheet is painted on at 100 %.
QSize mainSheetSize(const CZNTProgram& program)
{
    const DocRect base = program.mp_Fbd->mfpC_GetFBDWindow(0)->mfpC_GetBaseRect()->mfC_GetRect();
    return {base.right + 20, base.bottom + 20};
}

void BM_PaintLargestSheet(benchmark::State& state)
{
    const SystemIconsScope icons;
    CZNTProgram program = makeLargeProgram();
    CFBDView view(program.mp_Fbd.get(), 0);
    view.mf_SetZoom(2); // 100 %
    view.mf_SetScrollPos({0, 0});
    QImage image(mainSheetSize(program), QImage::Format_RGB32);
    // The whole sheet, or a patch of 200 x 150 pixels amid its blocks.
    const QRect area = state.range(0) ? QRect(600, 400, 200, 150) : image.rect();
    for (auto _ : state) {
        QPainter painter(&image);
        view.mf_Render(painter, area);
    }
    state.counters["pixels"] = double(area.width()) * area.height();
}

} // namespace

void BM_PaintFloor(benchmark::State& state)
{
    QImage sheet(mainSheetSize(makeLargeProgram()), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QImage image(sheet.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.drawImage(0, 0, sheet);
    }
}

// The pictures and the file the dump folder gets.
void dumpForComparison(const QString& folder)
{
    QDir().mkpath(folder);
    CZNTProgram program = makeLargeProgram();
    program.mp_Hmi->OnSaveDocument(folder + QStringLiteral("/large.kal"));
    {
        // What opening reads back, saved again.
        CZNTProgram reopened = CZNTProgramFile::mfC_Open(folder + QStringLiteral("/large.kal"));
        reopened.mp_Hmi->OnSaveDocument(folder + QStringLiteral("/reopened.kal"));
        reopened.mf_Close();
    }
    saveSheetAtEveryZoom(program.mp_Fbd.get(), mainSheetSize(program) * 2, folder + QStringLiteral("/sheet-zoom%1.png"));
}

BENCHMARK(BM_PaintLargestSheet)->ArgName("patch")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Close)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunProgramBenchmarks(argc, argv, dumpForComparison);
}
