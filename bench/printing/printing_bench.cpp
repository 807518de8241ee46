// Time to print a program of 20 sheets (the main sheet and 19 sub-sheets,
// each with blocks, comments and wires) at a fixed scale of 50 % to a PDF
// file. Counter "per_page": the goal is 50 ms or less.
#include <benchmark/benchmark.h>

#include "common/benchmain.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "appstate/zntapp.h"
#include "editor/fbdprinter.h"
#include "model/blockitem.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/programfile.h"

namespace {

// The counter is passed by reference and runs on from sheet to sheet, so block ids stay unique in
// the one block map all sheets share: 20 sheets of 30 blocks take 1 to 600.
void fillSheet(CFBDDoc* doc, CFBDWnd* sheet, int wndId, int& nextBlock)
{
    sheet->mfpC_GetBaseRect()->mf_SetRect(DocRect(42, 42, 1800, 1200));
    for (int k = 0; k < 30; ++k) {
        const int number = nextBlock++;
        // Six columns and five rows, 250 and 200 apart: k = 7 falls in column 1, row 1, at (400,
        // 350).
        auto* block = new CZNTBlockItem(QPoint(150 + (k % 6) * 250, 150 + (k / 6) * 200), "AND", doc, 36, 36);
        block->mf_SetDeviceInfo('B', unsigned(number));
        block->mf_SetId(number);
        block->mf_SetWndId(wndId);
        block->mf_SetComment("block comment " + QByteArray::number(number));
        doc->m_BlockItems.SetAt(quint16(number), block);
        auto* wire = new CZNTConnect(DocRect(0, 0, 0, 0), doc);
        wire->mf_SetWndId(wndId);
        // The points are given directly, right and then down, without pins or routing: for k = 7
        // they are (450, 370), (630, 370) and (630, 500).
        wire->mfp_GetPoints() = {QPoint(200 + (k % 6) * 250, 170 + (k / 6) * 200), QPoint(380 + (k % 6) * 250, 170 + (k / 6) * 200),
                                 QPoint(380 + (k % 6) * 250, 300 + (k / 6) * 200)};
        doc->mf_AddConnectObj(doc->mfi_CreateConnectObjsId(), wire);
    }
    auto* comment = new CZNTComment(DocRect(100, 1100, 400, 1150), doc);
    comment->mf_SetText("sheet comment");
    sheet->mf_AddComment(doc->mfi_CreateCommentListId(), comment);
}

void BM_PrintTwentySheetsAtHalfScale(benchmark::State& state)
{
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram();
    CFBDDoc* doc = program.mp_Fbd.get();
    int nextBlock = 1;
    fillSheet(doc, doc->mfpC_GetFBDWindow(0), 0, nextBlock);
    for (int n = 1; n < 20; ++n)
        fillSheet(doc, doc->mfpC_NewFbdWnd(n, 2, 0, 2, 0), n, nextBlock);
    ZNTPrintOptions options;
    options.mb_PrintHmiWindow = options.mb_PrintFbdTitle = options.mb_PrintIconInfo = options.mb_PrintConnectInfo = 0;
    options.mi_ZoomPercent = 50;
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        QPdfWriter writer(dir.path() + QStringLiteral("/bench.pdf"));
        // Set before the painter begins the first page, and matching the paper handed to the job:
        // A4, 210 by 297 mm, at 600 dots per inch without margins.
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        CZNTFBDPrinter job(doc, kal::editor::ZNTPrintDevice::mfs_Paper(210, 297, 600), options);
        // The count must come before the total is read, as it bounds the page loop.
        job.mf_CountPages();
        pages = job.mfi_GetTotalPages();
        // Declared after the writer, so it is destroyed first and finishes the PDF inside the
        // timed iteration.
        QPainter painter(&writer);
        for (int page = 1; page <= pages; ++page) {
            // The writer starts with its first page open; a call for page 1 would leave a blank
            // sheet in front.
            if (page > 1)
                writer.newPage();
            job.mf_PrintPage(painter, page);
        }
    }
    // Pages of one iteration. The next counter inverts a rate over all iterations: 60 pages in 3 s
    // are 20 a second, shown as 0.05 s each.
    state.counters["pages"] = pages;
    // Shown as time per page.
    state.counters["per_page"] = benchmark::Counter(double(pages) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    program.mf_Close();
}
BENCHMARK(BM_PrintTwentySheetsAtHalfScale)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks<QGuiApplication>(argc, argv);
}
