// A whole program file: the compound file around the "Contents" stream.
#include "fuzzsupport.h"
#include "model/programfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Writes the input to one file in a temporary directory kept for the whole process, truncating
// what the previous run left, then opens it as a program and drops the result.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kal::fuzz::Start();
    static QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("input.kal");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    CZNTProgram program = CZNTProgramFile::mfC_Open(path);
    return 0;
}
