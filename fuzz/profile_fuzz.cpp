// Profile (INI) files: every section, key and value of an outside file.
#include "fuzzsupport.h"
#include "platform/profile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kal::fuzz::Start();
    static QTemporaryDir dir;
    static int serial = 0;
    // A fresh name each time, so no cached copy of an earlier input answers.
    const QString path = QDir(dir.path()).filePath(QStringLiteral("f%1.ini").arg(serial++ % 2));
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    using namespace kal::platform;
    for (const QByteArray& section : ReadProfileSections(path)) {
        for (const QByteArray& key : ReadProfileKeys(path, section)) {
            (void)ReadProfileString(path, section, key, "", 64);
            (void)ReadProfileInt(path, section, key, -1);
        }
    }
    (void)ReadProfileString(path, "General", "Button Count", "0", 16);
    return 0;
}
