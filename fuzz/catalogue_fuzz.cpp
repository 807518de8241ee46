// The user-function catalogues: the library's "UserFunc.inf" as the palette
// loads it for either controller series, and an exchange folder's
// "Export_File_Info.inf", with the look-ups that registering and importing
// make.
#include "app/userfunccatalog.h"
#include "fuzzsupport.h"
#include "userfunc/catalogue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kal::fuzz::Start();
    static QTemporaryDir dir;
    static const bool laidOut = [] {
        // A function file and a picture, so some entries are present.
        writeFile(QDir(dir.path()).filePath("PUMP 1.ruf"), "x");
        writeFile(QDir(dir.path()).filePath("PUMP 1_OFF.bmp"), "x");
        return true;
    }();
    (void)laidOut;
    const QByteArray bytes = kal::fuzz::bytesOf(data, size);
    for (CZNTUFCatalogue::Kind kind : {CZNTUFCatalogue::Library, CZNTUFCatalogue::Export})
        writeFile(QDir(dir.path()).filePath(CZNTUFCatalogue::mfs_FileName(kind)), bytes);
    for (int series : {0, 1})
        (void)kal::app::mfs_ReadUserFuncCatalog(dir.path(), dir.path(), series);
    for (CZNTUFCatalogue::Kind kind : {CZNTUFCatalogue::Library, CZNTUFCatalogue::Export}) {
        const CZNTUFCatalogue catalogue(kind, dir.path());
        const int count = std::min(catalogue.mfi_GetCount(), 64);
        for (int n = 0; n <= count + 1; ++n) {
            const QByteArray name = catalogue.mfC_GetName(n);
            (void)catalogue.mfi_GetIndex(name);
            (void)catalogue.mfi_GetType(name, dir.path());
            (void)catalogue.mfi_GetInt("Controller Type", n);
            (void)CZNTUFCatalogue::mfs_RufFile(dir.path(), name);
        }
    }
    return 0;
}
