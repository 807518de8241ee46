#include "model/programfile.h"

#include "appstate/zntapp.h"
#include "model/fbddoc.h"
#include "model/filemessages.h"
#include "model/hmidoc.h"
#include "model/messages.h"
#include "model/sheetstorage.h"
#include "platform/compoundfile.h"
#include "platform/settings.h"
#include "platform/strings.h"

#include <QBuffer>

using kal::model::ShowError;
using kal::platform::Archive;
using kal::platform::ArchiveError;
using kal::platform::CompoundFile;

namespace {

constexpr unsigned kUnexpectedFormat = 61728;
const QString kContents = QStringLiteral("Contents");

// Everything program-wide that reading a file overwrites, so that a file
// that fails half-way leaves the open program as it was.
class ProgramWideState {
public:
    explicit ProgramWideState(CZNTDoc& any)
    {
        CZNTApp& app = theApp();
        m_series = app.mi_ControllerSeries;
        m_type = app.mi_TargetPLCType;
        m_appVersion = app.mi_AppVersion;
        m_fileVersion = app.mi_FileVersion;
        m_imageArchive = app.mb_ImageArchive;
        m_programOpen = app.mb_ProgramOpen;
        m_nextBlock = CZNTDoc::mi_NextBlockId;
        m_nextUserFunc = CZNTDoc::mi_NextUserFuncId;
        m_nextObject = CZNTDoc::mi_NextObjectId;
        m_searchBlocks = CZNTDoc::mb_SearchBlockIds;
        m_searchObjects = CZNTDoc::mb_SearchObjectIds;
        // The shared program data in its own record.
        app.mi_FileVersion = CHMIDoc::kCurrentVersion;
        QBuffer buffer(&m_shared);
        buffer.open(QIODevice::WriteOnly);
        Archive ar(&buffer, Archive::Mode::Store);
        any.CZNTDoc::Serialize(ar);
        app.mi_FileVersion = m_fileVersion;
    }

    void restore(CZNTDoc& any) const
    {
        CZNTApp& app = theApp();
        app.mi_FileVersion = CHMIDoc::kCurrentVersion;
        app.mb_ImageArchive = 0;
        QBuffer buffer;
        buffer.setData(m_shared);
        buffer.open(QIODevice::ReadOnly);
        Archive ar(&buffer, Archive::Mode::Load);
        any.CZNTDoc::Serialize(ar);
        restoreCounters();
    }

    void restoreCounters() const
    {
        CZNTApp& app = theApp();
        app.mi_ControllerSeries = m_series;
        app.mi_TargetPLCType = m_type;
        app.mi_AppVersion = m_appVersion;
        app.mi_FileVersion = m_fileVersion;
        app.mb_ImageArchive = m_imageArchive;
        app.mb_ProgramOpen = m_programOpen;
        CZNTDoc::mi_NextBlockId = m_nextBlock;
        CZNTDoc::mi_NextUserFuncId = m_nextUserFunc;
        CZNTDoc::mi_NextObjectId = m_nextObject;
        CZNTDoc::mb_SearchBlockIds = m_searchBlocks;
        CZNTDoc::mb_SearchObjectIds = m_searchObjects;
    }

private:
    QByteArray m_shared;
    int m_series, m_type, m_appVersion, m_fileVersion, m_imageArchive, m_programOpen;
    int m_nextBlock, m_nextUserFunc, m_nextObject, m_searchBlocks, m_searchObjects;
};

CZNTProgram makeLinkedPair()
{
    CZNTProgram program;
    program.mp_Hmi = std::make_unique<CHMIDoc>();
    program.mp_Fbd = std::make_unique<CFBDDoc>();
    program.mp_Hmi->mf_SetPartnerDoc(program.mp_Fbd.get());
    program.mp_Fbd->mf_SetPartnerDoc(program.mp_Hmi.get());
    return program;
}

// The program's contents written while `mode` is set; it is cleared again
// on every way out.
QByteArray contentsWhile(CHMIDoc& hmi, int& mode)
{
    mode = 1;
    QByteArray contents;
    try {
        contents = CZNTProgramFile::mfC_WriteContents(hmi);
    } catch (...) {
        mode = 0;
        throw;
    }
    mode = 0;
    return contents;
}

bool saveContents(const QByteArray& contents, const QString& path)
{
    CompoundFile file;
    file.setStream(kContents, contents);
    return file.Save(path);
}

bool hasProgramExtension(const QString& path)
{
    return path.right(3).compare(QStringLiteral("kal"), Qt::CaseInsensitive) == 0;
}

} // namespace

CZNTProgram::CZNTProgram() = default;
CZNTProgram::CZNTProgram(CZNTProgram&&) noexcept = default;
CZNTProgram& CZNTProgram::operator=(CZNTProgram&& other) noexcept
{
    if (this != &other) {
        mf_Close();
        mp_Hmi = std::move(other.mp_Hmi);
        mp_Fbd = std::move(other.mp_Fbd);
    }
    return *this;
}

void CZNTProgram::mf_Close()
{
    // The documents keep their settings as they go: one write of the file.
    kal::platform::SettingsBatch settings;
    // The diagram goes first; the schematic's items then have no partner left.
    if (mp_Fbd && mp_Hmi) {
        mp_Hmi->mf_SetPartnerDoc(nullptr);
        mp_Fbd->mf_SetPartnerDoc(nullptr);
    }
    mp_Fbd.reset();
    mp_Hmi.reset();
}

CZNTProgram::~CZNTProgram() { mf_Close(); }

CZNTProgram CZNTProgramFile::mfC_NewProgram()
{
    CZNTProgram program = makeLinkedPair();
    program.mp_Hmi->OnNewDocument();
    if (!program.mp_Fbd->OnNewDocument())
        return {};
    program.mp_Fbd->mf_LayOutNewMainSheet();
    program.mp_Fbd->mb_RegisterDevices = 1;
    return program;
}

QByteArray CZNTProgramFile::mfC_WriteContents(CHMIDoc& hmi)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    CZNTApp& app = theApp();
    const int imageArchive = app.mb_ImageArchive;
    app.mb_ImageArchive = 0;
    try {
        Archive ar(&buffer, Archive::Mode::Store);
        hmi.Serialize(ar);
    } catch (...) {
        app.mb_ImageArchive = imageArchive;
        throw;
    }
    app.mb_ImageArchive = imageArchive;
    return data;
}

void CZNTProgramFile::mf_ReadContents(const QByteArray& contents, CHMIDoc& hmi)
{
    QBuffer buffer;
    buffer.setData(contents);
    buffer.open(QIODevice::ReadOnly);
    Archive ar(&buffer, Archive::Mode::Load);
    ar.setDocument(&hmi);
    CFBDDoc* fbd = hmi.mfpC_GetFbd();
    if (fbd)
        fbd->mf_SetLoaded(false);
    hmi.Serialize(ar);
    if (fbd)
        fbd->mf_SetLoaded(true);
}

CZNTProgram CZNTProgramFile::mfC_OpenContents(const QByteArray& contents, const QString& path)
{
    CZNTProgram program = makeLinkedPair();
    const ProgramWideState before(*program.mp_Hmi);
    const int imageArchive = theApp().mb_ImageArchive;
    // The documents know their file while they read it, for the messages.
    program.mp_Hmi->SetPathName(path);
    bool failed = false;
    auto damaged = [&path] {
        if (path.isEmpty())
            ShowError(kUnexpectedFormat);
        else
            kal::model::ShowFileError(kal::model::kFileDamaged, path);
    };
    try {
        mf_ReadContents(contents, *program.mp_Hmi);
    } catch (const ArchiveError&) {
        failed = true;
        damaged();
    } catch (const std::bad_alloc&) {
        failed = true;
        damaged();
    }
    theApp().mb_ImageArchive = imageArchive;
    if (!failed && program.mp_Hmi->mb_OpenRefused)
        failed = true;
    if (failed) {
        // The half-read documents go first: their destruction touches the counters.
        CHMIDoc* hmi = program.mp_Hmi.release();
        program = CZNTProgram();
        hmi->mf_SetPartnerDoc(nullptr);
        before.restore(*hmi);
        delete hmi;
        before.restoreCounters();
        return {};
    }
    return program;
}

CZNTProgram CZNTProgramFile::mfC_Open(const QString& path)
{
    CompoundFile file;
    if (!file.Open(path) || !file.hasStream(kContents)) {
        kal::model::ShowOpenFailure(path);
        return {};
    }
    CZNTProgram program = mfC_OpenContents(file.stream(kContents), path);
    if (!program)
        return {};
    program.mp_Hmi->mf_GetStorage() = std::move(file);
    program.mp_Hmi->SetPathName(path);
    program.mp_Fbd->SetPathName(path);
    program.mp_Hmi->SetModifiedFlag(false);
    program.mp_Fbd->SetModifiedFlag(false);
    return program;
}

// ---------------------------------------------------------------- saving

bool CHMIDoc::OnSaveDocument(const QString& path)
{
    if (!hasProgramExtension(path)) {
        kal::model::ShowFileError(kUnexpectedFormat, path);
        return false;
    }
    QByteArray contents;
    try {
        contents = CZNTProgramFile::mfC_WriteContents(*this);
    } catch (const ArchiveError&) {
        ShowError(kUnexpectedFormat);
        return false;
    }
    // A program that came from another file is written whole to the new one,
    // with whatever else that file held.
    mC_Storage.setStream(kContents, contents);
    if (!mC_Storage.Save(path)) {
        // The program stays as it was: a failed save changes nothing in it.
        kal::model::ShowSaveFailure(path);
        return false;
    }
    mb_OpenedFromFile = 0;
    mb_SavedToRemovable = 0;
    SetPathName(path);
    if (CFBDDoc* fbd = mfpC_GetFbd()) {
        fbd->SetPathName(path);
        fbd->SetModifiedFlag(false);
    }
    SetModifiedFlag(false);
    return true;
}

bool CHMIDoc::mf_SaveCopyAsFile(const QString& path)
{
    const bool modified = IsModified();
    const QByteArray contents = contentsWhile(*this, mb_RelocationCopy);
    Q_UNUSED(modified);
    SetModifiedFlag(false);
    return saveContents(contents, path);
}

bool CHMIDoc::mf_SaveBlockMap(const QString& path)
{
    theApp().mi_FileVersion = kCurrentVersion;
    return saveContents(contentsWhile(*this, mb_BlockMapMode), path);
}
