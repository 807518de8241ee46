#include "online/relfileinfo.h"

#include "forge/encode.h"
#include "model/blockitem.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/messages.h"
#include "model/pin.h"
#include "model/sheetstorage.h"
#include "platform/archivebytes.h"
#include "platform/compoundfile.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/strings.h"

#include <algorithm>

#include <QDir>
#include <QFile>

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

// The blocks of a stored block map, read for the document's program. While
// they are read and freed the user functions among them leave the program's
// sheets alone and the blocks holding program-wide settings leave those as
// they are; freed, their pins name no wire, so the program's wires are not
// told of their deletion.
class StoredBlockMap {
public:
    StoredBlockMap(CFBDDoc& doc, CHMIDoc& hmi) : mr_Doc(doc), mr_Hmi(hmi) {}
    ~StoredBlockMap()
    {
        const Flags flags(mr_Doc, mr_Hmi);
        for (const auto& entry : mC_Blocks) {
            for (int i = 0; i < entry.value->mfi_GetNoOfPins(); ++i)
                if (CZNTPin* pin = entry.value->mfpC_GetPinObj(i))
                    pin->mf_SetPinConnect(-1);
            delete entry.value;
        }
    }
    StoredBlockMap(const StoredBlockMap&) = delete;
    StoredBlockMap& operator=(const StoredBlockMap&) = delete;

    // Reads the map's fields; true when its version, controller type and
    // model indexes are the document's. A damaged map throws.
    bool mfb_Read(const QByteArray& contents)
    {
        kal::platform::ArchiveBytes bytes(contents);
        kal::platform::Archive ar(&bytes, kal::platform::Archive::Mode::Load);
        ar.setFormat(mr_Doc.mfr_ProgramData().mfo_Format());
        ar.setDocument(&mr_Doc);
        qint32 version = 0;
        quint32 type = 0;
        ar >> version >> type;
        if (version != mr_Doc.mfr_ProgramData().mi_FileVersion || type != mr_Doc.mui_TargetPLC)
            return false;
        {
            const Flags flags(mr_Doc, mr_Hmi);
            mf_ReadOwnedMap(ar, mC_Blocks);
        }
        qint32 modem = 0, gsm = 0;
        ar >> modem >> gsm;
        return modem == mr_Doc.mi_ModemModel && gsm == mr_Doc.mi_GSMModel;
    }

    // The same blocks, each equal to the stored one of its id with its
    // place, parameters and wires.
    bool mfb_Matches() const
    {
        const CZNTBlockMap& own = mr_Doc.m_BlockItems;
        if (own.GetCount() != mC_Blocks.GetCount())
            return false;
        for (const auto& entry : own) {
            const CZNTBlockItem* stored = mC_Blocks.Lookup(entry.key);
            if (!stored || !entry.value->mfb_IsEqual(stored, 1))
                return false;
        }
        return true;
    }

private:
    class Flags {
    public:
        Flags(CFBDDoc& doc, CHMIDoc& hmi) : mr_Doc(doc), mr_Hmi(hmi)
        {
            mr_Hmi.mb_BlockMapMode = 1;
            mr_Doc.mb_ReadingBlockMap = 1;
        }
        ~Flags()
        {
            mr_Hmi.mb_BlockMapMode = 0;
            mr_Doc.mb_ReadingBlockMap = 0;
        }
        Flags(const Flags&) = delete;
        Flags& operator=(const Flags&) = delete;

    private:
        CFBDDoc& mr_Doc;
        CHMIDoc& mr_Hmi;
    };

    CFBDDoc& mr_Doc;
    CHMIDoc& mr_Hmi;
    CZNTBlockMap mC_Blocks;
};

} // namespace

bool CheckRelocationMap(CFBDDoc& doc, const QString& name, const QString& folder)
{
    CHMIDoc* hmi = schematicOf(doc);
    if (!hmi)
        return false;
    const QByteArray stored = contentsOf(folder + QLatin1Char('/') + RelocationMapName(name));
    // The blocks are compared one by one, by id: the order a map lists them
    // in depends on how it was filled, and a program read from its file
    // fills it otherwise than the one that was written.
    StoredBlockMap blocks(doc, *hmi);
    try {
        return blocks.mfb_Read(stored) && blocks.mfb_Matches();
    } catch (const kal::platform::ArchiveError&) {
        return false; // unreadable: a mismatch, the write makes a new stamp
    } catch (const std::bad_alloc&) {
        return false;
    }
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
    // The stamp names the changed program's copy; one taken within the
    // millisecond of the stamp it replaces would name the old copy again.
    std::uint8_t old[6];
    doc.mf_GetTimeStamp(old);
    if (std::equal(stamp, stamp + 6, old)) {
        const auto mix = std::uint16_t(((stamp[0] << 8) | stamp[1]) + 1);
        stamp[0] = std::uint8_t(mix >> 8);
        stamp[1] = std::uint8_t(mix);
    }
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
