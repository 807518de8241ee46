#include "platform/fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace kal::platform {

namespace {

// Metric-compatible families first, so texts keep the widths they were laid
// out for; the line-printer and terminal faces are fixed-pitch, like the
// mono family. Matched by prefix: "Arial" covers "Arial CYR".
struct FaceEntry {
    const char* prefix;
    const char* family;
};
constexpr FaceEntry kFaces[] = {
    {"Times New Roman", kSerifFamily}, {"TimesNewRoman", kSerifFamily}, {"Arial", kSansFamily},
    {"MS Sans Serif", kSansFamily},    {"Courier", kFixedFamily},       {"LinePrinter", kFixedFamily},
    {"Terminal", kFixedFamily},
};

bool installedFamily(const QString& family)
{
    // Without a GUI application there is no font database to ask; the faces
    // of the table are all such code draws with.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QFontDatabase::hasFamily(family);
}

} // namespace

QString mapFontFamily(const QString& face)
{
    const QString trimmed = face.trimmed();
    for (const FaceEntry& entry : kFaces)
        if (trimmed.startsWith(QLatin1String(entry.prefix), Qt::CaseInsensitive))
            return QString::fromLatin1(entry.family);
    // A family chosen in the font dialog is one installed here; a face a file
    // brings from elsewhere is not, and fontconfig's pick for it would be
    // whatever the machine happens to have.
    if (!trimmed.isEmpty() && installedFamily(trimmed))
        return trimmed;
    return QString::fromLatin1(kSansFamily);
}

} // namespace kal::platform
