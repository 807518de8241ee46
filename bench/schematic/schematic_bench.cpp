// Repainting the whole schematic window with 500 objects on it (rectangles,
// ovals, lines, comments and signal icons) at 100 %. Goal: under 16 ms.
#include <benchmark/benchmark.h>

#include "common/benchmain.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "editor/hmiview.h"
#include "model/comment.h"
#include "model/hmibaserect.h"
#include "model/hmidoc.h"
#include "model/oval.h"
#include "model/programfile.h"
#include "model/shape.h"
#include "model/sig.h"

namespace {

// The kind follows k % 5, so k from 0 to 499 yields 100 objects of each. The caller must still
// give the object its id and hand it to the document.
CZNTDrawObj* makeObject(CHMIDoc* hmi, int k, QPoint at)
{
    const DocRect r(at.x(), at.y(), at.x() + 40, at.y() + 30);
    switch (k % 5) {
    case 0: return new CZNTRect(r, hmi);
    case 1: return new CZNTOval(r, hmi);
    case 2: return new CZNTLine(r, hmi);
    case 3: return new CZNTComment(r, hmi);
    // The number stays in 1 to 16 and repeats: k = 4 gives 5, k = 499 gives 4.
    default: return new CZNTSig(at, "INPUT S", 'I', unsigned(k % 16 + 1), 0, 0, hmi);
    }
}

void BM_RepaintFiveHundredObjects(benchmark::State& state)
{
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram();
    CHMIDoc* hmi = program.mp_Hmi.get();
    hmi->mfpC_GetBaseRect()->mf_SetRect(DocRect(1, 1, 1300, 1000));
    for (int k = 0; k < 500; ++k) {
        // Twenty-five columns, 50 apart, by twenty rows, 48 apart: k = 499 lands at (1220, 932),
        // so its 40 by 30 box still ends inside the base rectangle.
        const QPoint at(20 + (k % 25) * 50, 20 + (k / 25) * 48);
        CZNTDrawObj* obj = makeObject(hmi, k, at);
        obj->mf_SetWndId(-1);
        if (auto* comment = dynamic_cast<CZNTComment*>(obj)) {
            const int id = hmi->mfi_CreateCommentId();
            comment->mf_SetId(id);
            hmi->mf_AddComment(id, comment);
        } else if (auto* sig = dynamic_cast<CZNTSig*>(obj)) {
            // Adding k keeps the signals' ids distinct even where their input numbers repeat.
            sig->mf_SetId(20000 + k);
            hmi->mf_AddBlockItem(20000 + k, sig);
        } else {
            const int id = hmi->mfi_CreateShapeId();
            obj->mf_SetId(id);
            hmi->mf_AddShape(id, obj);
        }
    }
    CHMIView view(hmi);
    view.resize(1320, 1020);
    view.OnInitialUpdate();
    // Allocated once, outside the loop, so the timing covers only painting.
    QImage image(view.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        view.mf_Render(painter, image.rect());
    }
}

BENCHMARK(BM_RepaintFiveHundredObjects)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The view is a widget, so it needs a QApplication.
    return RunOffscreenBenchmarks<QApplication>(argc, argv);
}
