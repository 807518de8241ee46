// Loading a user-function catalogue of 300 entries, as the palette does at
// start-up and after the library changes: the catalogue file is an installed
// one (older than the time-stamp grain), every entry has its function file.
#include "app/userfunccatalog.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kEntries = 300;

void writeCatalogue(const QString& userFuncDir)
{
    QByteArray inf = "[Button Info]\r\nButton Count=" + QByteArray::number(kEntries) + "\r\n";
    for (int n = 1; n <= kEntries; ++n) {
        const QByteArray number = QByteArray::number(n);
        const QByteArray name = "UF" + number;
        inf += "Button" + number + "=" + name + "\r\n";
        inf += "BitmapOff" + number + "=" + name + "_OFF.bmp\r\n";
        inf += "BitmapOn" + number + "=" + name + "_ON.bmp\r\n";
        inf += "Controller Type" + number + "=" + QByteArray::number(n % 3 == 0 ? 1 : 0) + "\r\n";
        QFile(userFuncDir + "/" + QString::fromLatin1(name) + ".ruf").open(QIODevice::WriteOnly);
    }
    QFile file(userFuncDir + "/UserFunc.inf");
    file.open(QIODevice::WriteOnly);
    file.write(inf);
    file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
}

void BM_LoadCatalogue(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString userFuncDir = dir.path() + "/userfunc";
    const QString bitmapDir = dir.path() + "/bitmap";
    QDir().mkpath(userFuncDir);
    QDir().mkpath(bitmapDir);
    writeCatalogue(userFuncDir);
    for (auto _ : state) {
        const kal::app::ZNTUserFuncCatalog catalogue = kal::app::mfs_ReadUserFuncCatalog(userFuncDir, bitmapDir, 1);
        benchmark::DoNotOptimize(catalogue.mi_Count);
    }
}

} // namespace

BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
