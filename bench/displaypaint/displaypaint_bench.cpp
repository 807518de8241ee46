// One repaint of an FBD sheet holding 100 display blocks of the second
// series at 100 % zoom, each drawing its preview of the screen: texts,
// dates, times and bar graphs. Goal: 16 ms or less per repaint.
#include <benchmark/benchmark.h>

#include "common/benchmain.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "blocks/display/display.h"
#include "blocks/display/register.h"
#include "editor/fbdview.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/grid.h"
#include "model/programfile.h"

namespace {

// The program, the blocks and the view are built once before the loop, so only the painter and the
// render are timed.
void BM_PaintHundredDisplayBlocks(benchmark::State& state)
{
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram(nullptr, 3);
    CFBDDoc* doc = program.mp_Fbd.get();
    doc->mfr_Grid().mb_GridChecked = 0;
    doc->mfpC_GetFBDWindow(0)->mfpC_GetBaseRect()->mf_SetRect(DocRect(42, 42, 1400, 1400));
    for (int k = 0; k < 100; ++k) {
        // The number, the id and the key in m_BlockItems must be the same value, k + 1. They start
        // at 1.
        auto* d = new CZNTFuncDisplay(QPoint(80 + (k % 10) * 120, 80 + (k / 10) * 120), unsigned(k + 1), doc);
        d->mf_SetId(k + 1);
        d->mf_SetWndId(0);
        // The remainders vary the settings from block to block: k = 7 gives X 2, Y 4 and option 1,
        // with the date pattern as its text.
        d->mfui_SetPositionX(unsigned(1 + k % 6));
        d->mfui_SetPositionY(unsigned(1 + k % 4));
        d->mfui_SetPositionL(6);
        d->mfui_SetTextDateTimeOpt(unsigned(k % 3));
        d->mfC_SetText(k % 3 == 0 ? QByteArray("DISPLAY TEXT") : k % 3 == 1 ? QByteArray("yyyy/mm/dd") : QByteArray("hh:mm"));
        // Called once the position, option and text are set, so that the preview is prepared from
        // the final values.
        d->mf_PrepareMonitorStr(0);
        doc->m_BlockItems.SetAt(quint16(k + 1), d);
    }
    CFBDView view(doc, 0);
    view.resize(1400, 1300);
    view.OnInitialUpdate();
    // Sized from the viewport, not from the view, so the image matches the area that is painted;
    // the view has to be resized first.
    QImage image(view.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        view.mf_Render(painter, image.rect());
    }
}
BENCHMARK(BM_PaintHundredDisplayBlocks)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Runs after the application object exists and before the first benchmark creates a display
    // block.
    return RunOffscreenBenchmarks<QApplication>(argc, argv, [] {
        RegisterDisplayClasses();
    });
}
