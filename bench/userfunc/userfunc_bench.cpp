// The user-function library with 300 registered functions, each with its
// function file and two pictures: loading it into the user-function palette
// (as the palette does when first shown and after every library change), and
// registering one more function of a program into it.
#include "app/mainframe.h"
#include "appstate/zntapp.h"
#include "model/fbddoc.h"
#include "model/userfunc.h"
#include "programfile/largeprogram.h"
#include "userfunc/bmpfiles.h"
#include "userfunc/userfunclib.h"

#include <benchmark/benchmark.h>

#include "common/benchmain.h"
#include "common/testservices.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kEntries = 300;

// WriteOnly empties a file that already exists, and the QFile destructor flushes and closes it on
// return.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// A library of 300 functions in a base folder of its own.
void writeLibrary(const QString& base)
{
    // The base folder is set before the two folders below are asked for, and it stays set after
    // the return for the code that is timed.
    theApp().setBaseDir(base);
    const QString lib = theApp().userFuncDir();
    const QString pictures = theApp().bitmapDir();
    QDir().mkpath(lib);
    QDir().mkpath(pictures);
    bmptest::Spec spec;
    spec.width = 36;
    spec.height = 36;
    const QByteArray picture = bmptest::makeBmp(spec);
    // The count and the loop share kEntries, so the catalogue announces as many buttons as it
    // lists.
    QByteArray inf = "[Button Info]\r\nButton Count=" + QByteArray::number(kEntries) + "\r\n";
    for (int n = 1; n <= kEntries; ++n) {
        const QByteArray number = QByteArray::number(n);
        const QByteArray name = "UF" + number;
        // For n = 7 this gives Button7=UF7, BitmapOff7=UF7_OFF.bmp and BitmapOn7=UF7_ON.bmp, the
        // names under which the files below are written.
        inf += "Button" + number + "=" + name + "\r\nBitmapOff" + number + "=" + name + "_OFF.bmp\r\nBitmapOn"
               + number + "=" + name + "_ON.bmp\r\nController Type" + number + "=1\r\nVersion" + number
               + "=350\r\nInputPin" + number + "=2\r\nOutputPin" + number + "=1\r\n";
        writeFile(lib + "/" + QString::fromLatin1(name) + ".ruf", QByteArray(64, '\0'));
        writeFile(pictures + "/" + QString::fromLatin1(name) + "_OFF.bmp", picture);
        writeFile(pictures + "/" + QString::fromLatin1(name) + "_ON.bmp", picture);
    }
    writeFile(lib + "/UserFunc.inf", inf);
}

void BM_LoadUserFuncPalette(benchmark::State& state)
{
    // Declared first, so the folder is deleted only after the frame is gone.
    QTemporaryDir base;
    writeLibrary(base.path());
    CMainFrame frame;
    frame.mf_HoldControllerType(3, 1);
    for (auto _ : state) {
        frame.mf_LoadUserFuncButtons();
        benchmark::DoNotOptimize(frame.mfC_UserFuncItems().size());
    }
}
BENCHMARK(BM_LoadUserFuncPalette)->Unit(benchmark::kMillisecond);

// Answers the registration dialog with a new name each time.
class NamingServices : public CZNTUserFuncLibServices {
public:
    bool mfb_RunRegDialog(ZNTUFRegRequest& request) override
    {
        // The counter outlives the single registrations, so no name comes twice: Bench1, then
        // Bench2 and so on.
        request.name = "Bench" + QByteArray::number(++mi_Count);
        request.labelPart = request.blockLabel.left(5);
        return true;
    }
    QString mfC_AskExportPath(const QString&, const QString&) override { return {}; }
    QString mfC_AskImportPath(const QString&) override { return {}; }
    void mf_ReloadUserFuncPalette(bool) override {}

private:
    int mi_Count = 0;
};

void BM_RegisterIntoLibrary(benchmark::State& state)
{
    QTemporaryDir base;
    CZNTProgram program = makeLargeProgram();
    writeLibrary(base.path());
    // Declared before the TestServices that keep a pointer to it, so it is destroyed after them.
    NamingServices services;
    TestServices withNaming({program.mp_Fbd.get()});
    withNaming.services.mp_UserFuncLib = &services;
    CZNTUserFunc* chosen = nullptr;
    // Keeps the first user function the map yields; the cast gives null for other blocks, and
    // chosen stays null if there is none.
    for (const auto& entry : *program.mp_Fbd->mf_GetBlockItemsMap())
        if (!chosen)
            chosen = dynamic_cast<CZNTUserFunc*>(entry.value);
    for (auto _ : state) {
        // The library object is new in each pass, but the files on disk stay, so a pass meets the
        // entries registered before it.
        CZNTUserFuncLib lib;
        lib.mp_Doc = program.mp_Fbd.get();
        lib.mp_Selected = chosen;
        lib.mf_DoOperation(CZNTUserFuncLib::Register);
    }
}
// The fixed count bounds that growth: with one entry added per pass, the library goes from 300 to
// 330.
BENCHMARK(BM_RegisterIntoLibrary)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks<QApplication>(argc, argv);
}
