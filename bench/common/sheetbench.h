#pragma once
// What the benchmarks that paint or store a whole program share: a new
// second-series program (secondseries.h), the built-in block pictures for as long as a
// benchmark paints, a sheet saved as pictures at every zoom for comparing
// two builds, and the main of such a program.
#include "secondseries.h"

#include "app/systemicons.h"
#include "editor/fbdview.h"
#include "model/doc.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <functional>

// The blocks draw their built-in pictures while it lives, as in the program.
class SystemIconsScope {
public:
    SystemIconsScope()
    {
        CZNTDoc::ms_SystemIconPainter = [](QPainter* p, const QByteArray& name, int iconState, int set, QPoint pos,
                                           QSize size) {
            return CZNTSystemIcons::mfb_DrawSystemIcon(p, name, iconState, set, pos, size);
        };
    }
    ~SystemIconsScope() { CZNTDoc::ms_SystemIconPainter = nullptr; }
    SystemIconsScope(const SystemIconsScope&) = delete;
    SystemIconsScope& operator=(const SystemIconsScope&) = delete;
};

// The main sheet of `doc` painted at every zoom into images of `size`,
// saved as PNG files named by `pathPattern` with %1 the zoom's index.
inline void saveSheetAtEveryZoom(CZNTDoc* doc, QSize size, const QString& pathPattern)
{
    const SystemIconsScope icons;
    for (int zoom = 0; zoom < 7; ++zoom) {
        CFBDView view(doc, 0);
        view.mf_SetZoom(zoom);
        view.mf_SetScrollPos({0, 0});
        QImage image(size, QImage::Format_RGB32);
        {
            QPainter painter(&image);
            view.mf_Render(painter, image.rect());
        }
        image.save(pathPattern.arg(zoom));
    }
}

// The main of a benchmark program whose settings and files stay in a folder
// of their own; with KAL_BENCH_DUMP set to a folder, `dump` first writes
// there what two builds can be compared by.
inline int RunProgramBenchmarks(int argc, char** argv, const std::function<void(const QString&)>& dump)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("KAL_HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("KAL_BENCH_DUMP"))
        dump(qEnvironmentVariable("KAL_BENCH_DUMP"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
