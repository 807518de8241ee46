#include "model/programfile.h"

#include "model/fbddoc.h"
#include "model/filemessages.h"
#include "model/hmidoc.h"
#include "model/messages.h"
#include "model/services.h"
#include "model/sheetstorage.h"
#include "platform/compoundfile.h"
#include "platform/messageservice.h"
#include "platform/archivebytes.h"
#include "platform/settings.h"
#include "platform/strings.h"

#include <QFileInfo>

#include <utility>

using kal::model::ShowError;
using kal::platform::Archive;
using kal::platform::ArchiveBytes;
using kal::platform::ArchiveError;
using kal::platform::CompoundFile;

namespace {

constexpr unsigned kUnexpectedFormat = 61728;
const QString kContents = QStringLiteral("Contents");

CZNTProgram makeLinkedPair(const CZNTServices* services)
{
    CZNTProgram program;
    program.mp_Hmi = std::make_unique<CHMIDoc>();
    program.mp_Fbd = std::make_unique<CFBDDoc>();
    program.mp_Hmi->mf_SetServices(services);
    program.mp_Fbd->mf_SetServices(services);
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
    if (!mp_Fbd && !mp_Hmi)
        return; // nothing open, nothing to keep (a program handed on, a failed open)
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

CZNTProgram CZNTProgramFile::mfC_NewProgram(const CZNTServices* services, int controllerType)
{
    CZNTProgram program = makeLinkedPair(services);
    program.mp_Hmi->OnNewDocument();
    program.mp_Fbd->mf_SetTargetPLC(unsigned(controllerType));
    if (!program.mp_Fbd->OnNewDocument())
        return {};
    program.mp_Fbd->mf_LayOutNewMainSheet();
    program.mp_Fbd->mb_RegisterDevices = 1;
    if (services && services->mp_SummerTimeInUse)
        program.mp_Fbd->mf_SetSummerTime(*services->mp_SummerTimeInUse);
    return program;
}

QByteArray CZNTProgramFile::mfC_WriteContents(CHMIDoc& hmi)
{
    ArchiveBytes bytes;
    // A program is written about as long as it was read or last saved: room
    // for that much and a little more saves growing the bytes step by step.
    const qint64 before = hmi.mf_GetStorage().stream(kContents).size();
    bytes.reserve(before + before / 8);
    Archive ar(&bytes, Archive::Mode::Store);
    ar.setFormat(hmi.mfr_ProgramData().mfo_Format());
    hmi.Serialize(ar);
    return bytes.written();
}

void CZNTProgramFile::mf_ReadContents(const QByteArray& contents, CHMIDoc& hmi)
{
    ArchiveBytes bytes(contents);
    Archive ar(&bytes, Archive::Mode::Load);
    ar.setFormat(hmi.mfr_ProgramData().mfo_Format());
    ar.setDocument(&hmi);
    CFBDDoc* fbd = hmi.mfpC_GetFbd();
    if (fbd)
        fbd->mf_SetLoaded(false);
    hmi.Serialize(ar);
    if (fbd)
        fbd->mf_SetLoaded(true);
}

namespace {

// Reads a "Contents" stream into a new program. A failure is reported; then,
// and after a trial read that is not kept, the documents go and everything
// program-wide is as it was before.
CZNTProgram readProgram(const QByteArray& contents, const QString& path, const CZNTServices* services,
                        bool keep, bool& read)
{
    // The new documents and what they read take their settings from one
    // reading of the settings file, not one for each value.
    const kal::platform::SettingsBatch settings;
    CZNTProgram program = makeLinkedPair(services);
    // The documents know their file while they read it, for the messages.
    program.mp_Hmi->SetPathName(path);
    read = true;
    auto damaged = [&path] {
        if (path.isEmpty())
            ShowError(kUnexpectedFormat);
        else
            kal::model::ShowFileError(kal::model::kFileDamaged, path);
    };
    try {
        CZNTProgramFile::mf_ReadContents(contents, *program.mp_Hmi);
    } catch (const ArchiveError&) {
        read = false;
        damaged();
    } catch (const std::bad_alloc&) {
        read = false;
        damaged();
    }
    if (read && program.mp_Hmi->mb_OpenRefused)
        read = false;
    if (!read || !keep) {
        // The half-read documents go first: their destruction touches the counters.
        CHMIDoc* hmi = program.mp_Hmi.release();
        program = CZNTProgram();
        hmi->mf_SetPartnerDoc(nullptr);
        delete hmi;
        return {};
    }
    return program;
}

// Messages of a trial read wait here; they are shown only when the trial fails.
class HeldMessages : public kal::platform::MessageService {
public:
    HeldMessages() : mp_Previous(kal::platform::messageService()) { kal::platform::setMessageService(this); }
    ~HeldMessages() override { kal::platform::setMessageService(mp_Previous); }
    int show(const kal::platform::Message& message) override
    {
        mC_Held.append(message);
        const QList<int> answers = kal::platform::answersOf(message.buttons);
        return answers.value(message.defaultButton, answers.first());
    }
    void mf_ShowHeld()
    {
        kal::platform::setMessageService(mp_Previous);
        for (const kal::platform::Message& m : std::exchange(mC_Held, {})) {
            if (mp_Previous)
                mp_Previous->show(m);
            else
                kal::platform::ShowMessageText(m.text, m.icon, m.buttons, m.defaultButton);
        }
    }

private:
    kal::platform::MessageService* mp_Previous;
    QList<kal::platform::Message> mC_Held;
};

} // namespace

CZNTProgram CZNTProgramFile::mfC_OpenContents(const QByteArray& contents, const QString& path,
                                               const CZNTServices* services)
{
    bool read = false;
    return readProgram(contents, path, services, true, read);
}

bool CZNTProgramFile::mfb_CanOpen(const QString& path, const CZNTServices* services)
{
    HeldMessages held;
    CompoundFile file;
    bool read = file.Open(path) && file.hasStream(kContents);
    if (!read)
        kal::model::ShowOpenFailure(path);
    else
        readProgram(file.stream(kContents), path, services, false, read);
    if (!read)
        held.mf_ShowHeld();
    return read;
}

bool CZNTProgramFile::mfb_HoldsNoProgram(const QString& path)
{
    CompoundFile file;
    return file.Open(path) && file.hasStream(kContents) && file.stream(kContents).isEmpty();
}

CZNTProgram CZNTProgramFile::mfC_Open(const QString& path, const CZNTServices* services)
{
    CompoundFile file;
    if (!file.Open(path) || !file.hasStream(kContents)) {
        kal::model::ShowOpenFailure(path);
        return {};
    }
    CZNTProgram program = mfC_OpenContents(file.stream(kContents), path, services);
    if (!program)
        return {};
    program.mp_Hmi->mf_GetStorage() = std::move(file);
    // The documents keep where the file is, not how it was named: a name
    // relative to the folder current at opening still finds it later.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    program.mp_Hmi->SetPathName(absolute);
    program.mp_Fbd->SetPathName(absolute);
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

// The copy is the whole program, sub-sheets included: reading it back with
// the controller's program gives the drawing as it was written.
bool CHMIDoc::mf_SaveCopyAsFile(const QString& path)
{
    const QByteArray contents = CZNTProgramFile::mfC_WriteContents(*this);
    SetModifiedFlag(false);
    return saveContents(contents, path);
}

bool CHMIDoc::mf_SaveBlockMap(const QString& path)
{
    mfr_ProgramData().mi_FileVersion = kCurrentVersion;
    return saveContents(contentsWhile(*this, mb_BlockMapMode), path);
}
