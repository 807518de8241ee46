#include "online/relfileinfo.h"

#include "appstate/zntapp.h"
#include "forge/encode.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/messages.h"
#include "platform/compoundfile.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/strings.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

namespace {
constexpr QByteArrayView kRelocationSection = "RelocationFiles";
}

CZNTRelFileInfo::CZNTRelFileInfo()
{
    QString folder = kal::platform::relDir();
    if (!QDir().mkpath(folder)) {
        const QString base = kal::platform::baseDir();
        kal::model::ShowError(13212, QDir::toNativeSeparators(base + QLatin1Char('/')));
        folder = base;
    }
    *this = CZNTRelFileInfo(folder);
}

CZNTRelFileInfo::CZNTRelFileInfo(const QString& folder)
    : mC_Folder(folder), mC_IniPath(folder + QStringLiteral("/RelFile.ini"))
{
}

void CZNTRelFileInfo::mf_WriteCount(const QString& name, int count)
{
    kal::platform::WriteProfileString(mC_IniPath, kRelocationSection, name.toLatin1(), QByteArray::number(count));
}

bool CZNTRelFileInfo::mfb_ReadCount(const QString& name, int& count) const
{
    const QByteArray value = kal::platform::ReadProfileString(mC_IniPath, kRelocationSection, name.toLatin1(), "Dummy", 80);
    if (value.isEmpty())
        return false;
    count = value == "Dummy" ? 0 : value.trimmed().toInt();
    return true;
}

void CZNTRelFileInfo::mf_RemoveEntry(const QString& name)
{
    kal::platform::RemoveProfileKey(mC_IniPath, kRelocationSection, name.toLatin1());
}

QString RelocationName(const std::uint8_t stamp[6])
{
    QString name;
    GetUniqFileName(stamp, name);
    return name;
}

QString RelocationMapName(const QString& relocationName)
{
    return relocationName.left(relocationName.size() - 4) + QStringLiteral(".CMP");
}

bool RelocationFileExists(const QString& name, const QString& folder)
{
    const QString path = kal::platform::pathInside(folder, name);
    return !path.isEmpty() && QFile::exists(path);
}

namespace {

QString stampName(const CFBDDoc& doc)
{
    quint8 stamp[6];
    doc.mf_GetTimeStamp(stamp);
    return RelocationName(stamp);
}

CHMIDoc* schematicOf(CFBDDoc& doc) { return dynamic_cast<CHMIDoc*>(doc.mfpC_GetPartnerDoc()); }

QByteArray contentsOf(const QString& path)
{
    kal::platform::CompoundFile file;
    return file.Open(path) ? file.stream(QStringLiteral("Contents")) : QByteArray();
}

} // namespace

bool CheckRelocationMap(CFBDDoc& doc, const QString& name, const QString& folder)
{
    CHMIDoc* hmi = schematicOf(doc);
    if (!hmi)
        return false;
    const QByteArray stored = contentsOf(folder + QLatin1Char('/') + RelocationMapName(name));
    if (stored.size() < 4)
        return false; // unreadable: a mismatch, the write makes a new stamp
    // A map written under another file version than the one in force (an
    // older program was loaded since) never matches.
    const int storedVersion = qFromLittleEndian<qint32>(stored.constData());
    if (storedVersion != theApp().mi_FileVersion.load())
        return false;
    // The map as it would be written now: same type, blocks and model
    // indexes give the same bytes. Writing it must not change the version
    // in force, nor the programs' modified state: the probe is no change.
    const QString probe = folder + QStringLiteral("/~check.CMP");
    const bool modified = doc.IsModified();
    const bool hmiModified = hmi->IsModified();
    const int version = theApp().mi_FileVersion.load();
    const bool written = hmi->mf_SaveBlockMap(probe);
    theApp().mi_FileVersion = version;
    doc.SetModifiedFlag(modified);
    hmi->SetModifiedFlag(hmiModified);
    const QByteArray current = written ? contentsOf(probe) : QByteArray();
    QFile::remove(probe);
    return !current.isEmpty() && current == stored;
}

int PrepareRelocation(CFBDDoc& doc, CZNTRelFileInfo& info)
{
    const QString name = stampName(doc);
    if (RelocationFileExists(name, info.mfC_Folder()) && CheckRelocationMap(doc, name, info.mfC_Folder())) {
        int count = 0;
        if (!info.mfb_ReadCount(name, count))
            count = 0;
        info.mf_WriteCount(name, count + 1);
        return 0;
    }
    // The stamp is part of the program file: the program now differs from
    // its file, and the close asks to save it. A copy that still matches
    // changes nothing in the program and leaves it as it was.
    std::uint8_t stamp[6];
    GetTimeStamp(stamp);
    doc.mf_SetTimeStamp(stamp);
    doc.SetModifiedFlag();
    return 1;
}

void UndoPreparedRelocation(CFBDDoc& doc, CZNTRelFileInfo& info)
{
    const QString name = stampName(doc);
    int count = 0;
    if (info.mfb_ReadCount(name, count) && count > 1)
        info.mf_WriteCount(name, count - 1);
}

bool SaveRelocationFiles(CFBDDoc& doc, CZNTRelFileInfo& info)
{
    CHMIDoc* hmi = schematicOf(doc);
    if (!hmi)
        return false;
    const QString name = stampName(doc);
    const QString path = info.mfC_Folder() + QLatin1Char('/') + name;
    const bool modified = doc.IsModified();
    const bool hmiModified = hmi->IsModified();
    doc.mi_SaveFormat = 1;
    const bool saved = hmi->mf_SaveCopyAsFile(path) &&
                       hmi->mf_SaveBlockMap(info.mfC_Folder() + QLatin1Char('/') + RelocationMapName(name));
    doc.SetModifiedFlag(modified);
    hmi->SetModifiedFlag(hmiModified);
    if (saved)
        info.mf_WriteCount(name, 1);
    return saved;
}

void ReleaseRelocationFile(const QString& name, CZNTRelFileInfo& info)
{
    if (!RelocationFileExists(name, info.mfC_Folder()))
        return;
    int count = 0;
    if (!info.mfb_ReadCount(name, count))
        return;
    if (count >= 2) {
        info.mf_WriteCount(name, count - 1);
        return;
    }
    info.mf_RemoveEntry(name);
    const QString path = info.mfC_Folder() + QLatin1Char('/') + name;
    if (QFile::remove(path))
        QFile::remove(info.mfC_Folder() + QLatin1Char('/') + RelocationMapName(name));
    else
        kal::platform::ShowMessageText(kal::platform::LoadString(13193) + QDir::toNativeSeparators(path),
                                       kal::platform::MessageIcon::Error);
}
