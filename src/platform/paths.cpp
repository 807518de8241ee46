/*
 * Builds the paths of the program's data folders and of files inside them. Names are split at
 * either kind of slash, checked part by part and joined to a base folder with "/". A refused part
 * makes the whole result an empty string, which callers must test for before using it.
 */
#include "platform/paths.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringList>

#include "platform/codepage.h"

namespace kal::platform {
namespace {

QStringList splitAnySeparator(QStringView path)
{
    QString p = path.toString();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p.split(QLatin1Char('/'));
}

bool isSafeComponent(const QString& c)
{
    if (c.isEmpty() || c == QLatin1String(".") || c == QLatin1String(".."))
        return false;
    for (QChar ch : c) {
        if (ch.unicode() < 0x20 || ch == QLatin1Char(':'))
            return false;
    }
    return true;
}

} // namespace

QString baseDir()
{
    // The user's data folder under the same names as the settings, so it does
    // not follow the display name the application gives itself.
    const QString home = qEnvironmentVariable("KAL_HOME");
    QString dir = home.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Morvik/Kaldor-Soft")
        : home;
    // Later joins add their own "/", so trailing ones go; a lone "/" is kept.
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

QString folderPath(QStringView relativeFolder)
{
    QString path = baseDir();
    for (const QString& c : splitAnySeparator(relativeFolder)) {
        // Empty and "." parts are skipped here, but ".." is refused below.
        if (c.isEmpty() || c == QLatin1String("."))
            continue;
        if (!isSafeComponent(c))
            return {};
        // Only the relative part is lower-cased: "Library\Bitmap" becomes "/library/bitmap" under
        // an unchanged base.
        path += QLatin1Char('/') + c.toLower();
    }
    return path;
}

QString userFuncDir() { return folderPath(u"library/userfunc"); }
QString bitmapDir() { return folderPath(u"library/bitmap"); }
QString imageDir() { return folderPath(u"library/image"); }
QString relDir() { return folderPath(u"rel"); }
QString progDir() { return folderPath(u"prog"); }

bool createStandardFolders()
{
    bool ok = true;
    for (const QString& dir : {userFuncDir(), bitmapDir(), imageDir(), relDir(), progDir()})
        ok = QDir().mkpath(dir) && ok;
    return ok;
}

QString baseFile(QStringView name)
{
    return isPlainFileName(name) ? baseDir() + QLatin1Char('/') + name.toString() : QString();
}

bool isPlainFileName(QStringView name)
{
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    return isSafeComponent(name.toString());
}

QString pathInside(const QString& folder, QStringView name)
{
    if (folder.isEmpty() || name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return {};
    QString path = folder;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // Stricter than folderPath(): "a//b", "a/" and "./a" all give an empty result, and the case of
    // the name is kept.
    for (const QString& c : splitAnySeparator(name)) {
        if (!isSafeComponent(c))
            return {};
        path += QLatin1Char('/') + c;
    }
    return path;
}

QString storedNameFile(const QString& folder, const QByteArray& storedName)
{
    // Decoded first, so the check sees the same characters that end up in the path.
    const QString name = fromCp1251(storedName);
    return isPlainFileName(name) ? pathInside(folder, name) : QString();
}

} // namespace kal::platform
