/*
 * Carries user functions between a program, the library folder and an exchange folder. A function
 * travels as one function file, up to two pictures and a numbered catalogue entry. mf_DoOperation
 * fixes the time in m_Time and starts one operation. A registration runs from mf_Register through
 * mfb_Store to mf_FinishRegistration, and these steps share the block in mp_Chosen, which must be
 * set before mfb_Store. In every operation the function file is put in place before the catalogue
 * entry, so that an entry is not made for a function whose file failed.
 */
#include "userfunc/userfunclib.h"

#include "appstate/zntapp.h"
#include "kinds/typecodes.h"
#include "model/connect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/services.h"
#include "model/sheetstorage.h"
#include "model/userfunc.h"
#include "platform/archive.h"
#include "platform/codepage.h"
#include "platform/messageservice.h"
#include "platform/paths.h"
#include "userfunc/catalogue.h"
#include "userfunc/regduserfunc.h"
#include "userfunc/ufnames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace kal::platform;
using kal::userfunc::mfC_UserFuncLabel;
using kal::userfunc::mfC_UserFuncName;

namespace {

// Goes into the function file and into the "Version" key on registration; export and import write
// the program's mi_AppVersion there instead.
constexpr int kWrittenVersion = 350;
constexpr unsigned kNestedFunction = 61476;
constexpr unsigned kChooseFunction = 61473;
constexpr unsigned kExportTargetExists = 61939;
constexpr unsigned kExportDone = 61950;
constexpr unsigned kNotARufFile = 61941;
constexpr unsigned kNoRufFile = 61702;
constexpr unsigned kNotImportable = 61952;
constexpr unsigned kImportOverwrite = 61953;
constexpr unsigned kImportDone = 61954;
constexpr unsigned kFileNotSaved = 61719;
constexpr unsigned kPictureNotCopied = 61736;

QString libraryFolder() { return theApp().userFuncDir(); }
QString pictureFolder() { return theApp().bitmapDir(); }

QByteArray number(int n) { return QByteArray::number(n); }

// Copies `source` over `target`; a copy onto itself is no copy at all.
bool copyOver(const QString& source, const QString& target)
{
    // An empty or missing source is refused before the target is touched, so an older target
    // survives.
    if (source.isEmpty() || target.isEmpty() || !QFileInfo(source).isFile())
        return false;
    // The canonical paths see through links and relative parts. Without this test the removal
    // below would delete the only copy. A target that does not exist has an empty canonical path
    // and so cannot equal the source.
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return true;
    // QFile::copy refuses to overwrite, so an older target has to go first.
    QFile::remove(target);
    return QFile::copy(source, target);
}

// The picture source a dialog hands back: a full path, or the name of a
// file it wrote into the bitmap folder.
QString pictureSource(const QString& given)
{
    // An empty answer stays empty, because mfb_Store reads it as "no picture chosen".
    if (given.isEmpty() || QFileInfo(given).isAbsolute())
        return given;
    return pathInside(pictureFolder(), given);
}

// Copies one picture of a function into the bitmap folder; the catalogue
// value is the target path, or "NULL" after a failed copy (reported).
QByteArray copyPicture(const QString& source, const QString& target)
{
    // Catalogue values are bytes in code page 1251, hence the conversion of the path.
    if (copyOver(source, target))
        return toCp1251(target);
    ShowMessage(kPictureNotCopied, MessageIcon::Warning, MessageButtons::Ok, QDir::toNativeSeparators(source));
    return "NULL";
}

} // namespace

CZNTUserFuncLibServices::~CZNTUserFuncLibServices() = default;

// The library's dialogs and palette, through the program of `doc`.
static CZNTUserFuncLibServices* libraryServices(const CFBDDoc* doc)
{
    // May be null. mf_DoOperation tests this once at the start, and the operations behind it use
    // the pointer without asking again.
    return doc ? doc->mfr_Services().mp_UserFuncLib : nullptr;
}

// Month first, to the minute. The same text becomes the name of the stored sheet and the "Button
// Time" of the entry, and mf_Register compares the two byte for byte, so a change of format breaks
// the match with functions already stored.
QByteArray CZNTUserFuncLib::mfC_LibraryTime(const QDateTime& t)
{
    return t.toString(QStringLiteral("MM/dd/yyyy HH:mm")).toLatin1();
}

// Day first, unlike the library's text, so the two must not be exchanged or compared.
QByteArray CZNTUserFuncLib::mfC_ExportTime(const QDateTime& t)
{
    return t.toString(QStringLiteral("dd/MM/yyyy HH:mm")).toLatin1();
}

// The callers in this class take 0 for a name without an entry; real entries are numbered from 1.
int CZNTUserFuncLib::mfi_GetCatalogueIndex(const QByteArray& name)
{
    return CZNTUFCatalogue(CZNTUFCatalogue::Library, libraryFolder()).mfi_GetIndex(name);
}

int CZNTUserFuncLib::mfi_GetRegisteredType(const QByteArray& name)
{
    return CZNTUFCatalogue(CZNTUFCatalogue::Library, libraryFolder()).mfi_GetType(name, libraryFolder());
}

// Although const, this changes the program: it marks blocks as registered and sets the modified
// flag. For that reason the loop runs to the end and does not stop at the first hit.
bool CZNTUserFuncLib::mfb_HasNestedUserFunc(int number) const
{
    bool nested = false;
    for (const auto& e : *mp_Doc->mf_GetBlockItemsMap()) {
        auto* uf = e.value && e.value->IsA() == TypeCode::UserFunc ? dynamic_cast<CZNTUserFunc*>(e.value) : nullptr;
        if (!uf)
            continue;
        // A function placed from the library is registered: the mark is
        // stored with the program.
        if (!uf->mfb_IsRegdFunc() && uf->mfC_GetIconName() != "UserFunc") {
            uf->mf_SetRegistered(1);
            mp_Doc->SetModifiedFlag();
        }
        // The window id is the sheet a block lies on; the device number is the sheet that holds
        // the block's own content. Comparing the one with a given number of the other finds a
        // function inside a function.
        if (uf->mfi_GetWndId() == number)
            nested = true;
    }
    return nested;
}

void CZNTUserFuncLib::mf_SelectBlockByLabel(const QByteArray& label)
{
    // Device number 3 gives "F03" and 12 gives "F12"; a number of three digits is not cut. When no
    // block matches, mp_Chosen keeps its earlier value.
    const QByteArray wanted = label.trimmed();
    for (const auto& e : *mp_Doc->mf_GetBlockItemsMap()) {
        auto* uf = e.value && e.value->IsA() == TypeCode::UserFunc ? dynamic_cast<CZNTUserFunc*>(e.value) : nullptr;
        if (uf && "F" + QByteArray::number(uf->mfui_GetDeviceNo()).rightJustified(2, '0') == wanted)
            mp_Chosen = uf;
    }
}

void CZNTUserFuncLib::mf_DoOperation(int operation)
{
    if (!libraryServices(mp_Doc))
        return;
    // Taken once, so that the sheet name and the catalogue get the same text even if the minute
    // changes while the files are written.
    m_Time = QDateTime::currentDateTime();
    switch (operation) {
    case Register: mf_Register(false); break;
    case Reregister: mf_Register(true); break;
    case Export: mf_Export(); break;
    case Import: mf_Import(); break;
    default: break;
    }
}

// ---------------------------------------------------------------- register

void CZNTUserFuncLib::mf_Register(bool reregister)
{
    // The folders may not exist before the first registration; mkpath also succeeds when they do.
    QDir().mkpath(libraryFolder());
    QDir().mkpath(pictureFolder());
    ZNTUFRegRequest request;
    request.doc = mp_Doc;
    request.choiceList = mC_ChoiceList;
    if (!reregister) {
        // A first registration works on the block selected in the view. A repeated one learns its
        // block only from the label the dialog returns.
        mp_Chosen = mp_Selected;
        if (!mp_Chosen)
            return;
        const unsigned sheet = mp_Chosen->mfui_GetDeviceNo();
        request.blockLabel = mfC_UserFuncLabel(sheet).trimmed() + QByteArray(12, ' ');
        if (mp_Chosen->mfC_GetIconName() != "UserFunc") {
            const QByteArray name = mfC_UserFuncName(*mp_Chosen);
            const CZNTUFCatalogue catalogue(CZNTUFCatalogue::Library, libraryFolder());
            // The mark "# " tells that the library holds this very state of the function: the name
            // has an entry and its "Button Time" equals the name of the sheet, which
            // mfb_WriteFunctionFile sets when it stores. A function registered anew from elsewhere
            // has another time and gets no mark.
            const int n = catalogue.mfi_GetIndex(name);
            const CFBDWnd* sub = mp_Doc->mfpC_GetFBDWindow(int(sheet));
            const bool same = n > 0 && sub && catalogue.mfC_GetValue("Button Time", n) == sub->mfC_GetWndName();
            request.initialText = (same ? QByteArray("# ") : QByteArray()) + request.blockLabel + name;
        }
        request.pictureLoaded = mfb_HasNestedUserFunc(int(sheet));
    }
    // On Cancel neither the function file nor the catalogue has been touched; only the selection
    // is cleared.
    if (!libraryServices(mp_Doc)->mfb_RunRegDialog(request)) {
        if (mfn_ClearSelection)
            mfn_ClearSelection();
        return;
    }
    if (reregister) {
        // Reduces a label such as "# (F03) " to "F03", the form that mf_SelectBlockByLabel
        // compares.
        QByteArray label = request.labelPart;
        label.replace('#', "").replace('(', "").replace(')', "").replace(' ', "");
        mf_SelectBlockByLabel(label);
    }
    // Still null when a repeated registration found no block for the label.
    if (!mp_Chosen)
        return;
    // Tested after the dialog because a repeated registration does not know its sheet earlier. A
    // sheet that itself contains a user function is not stored.
    if (mfb_HasNestedUserFunc(int(mp_Chosen->mfui_GetDeviceNo()))) {
        ShowMessage(kNestedFunction);
        return;
    }
    // The block gets its library name only after the store succeeded, since that name marks it as
    // registered.
    if (mfb_Store(request))
        mf_FinishRegistration(request.name.trimmed());
    if (mfn_ClearSelection)
        mfn_ClearSelection();
}

// Writes the chosen block's pin counts and kinds, then its sheet, to one file. On success the
// sheet keeps the time text as its name; on each failure after the renaming it gets the old name
// back.
bool CZNTUserFuncLib::mfb_WriteFunctionFile(const QString& path, const QByteArray& timeText)
{
    CFBDWnd* sheet = mp_Doc->mfpC_GetFBDWindow(int(mp_Chosen->mfui_GetDeviceNo()));
    if (path.isEmpty() || !sheet)
        return false;
    // Written under a temporary name and renamed, so a failed write leaves
    // the old function (and the catalogue) as they were.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The record describes the pins, so that a reader learns them without loading the sheet.
    CZNTRegdUserFunc record;
    record.mf_SetBitInputCount(mp_Chosen->mfi_GetBitInputCount());
    record.mf_SetBitOutputCount(mp_Chosen->mfi_GetBitOutputCount());
    record.mf_SetWordInputCount(mp_Chosen->mfi_GetWordInputCount());
    record.mf_SetWordOutputCount(mp_Chosen->mfi_GetWordOutputCount());
    record.m_RegdInputKinds = mp_Chosen->mfC_GetInputKinds();
    record.m_RegdOutputKinds = mp_Chosen->mfC_GetOutputKinds();
    record.mf_SetFileVersion(kWrittenVersion);
    record.mf_SetSubVersion(kWrittenVersion);
    const QByteArray previousName = sheet->mfC_GetWndName();
    // Must precede the serializing, so that the stored sheet carries the new time.
    sheet->mf_SetWndName(timeText);
    try {
        Archive ar(&file, Archive::Mode::Store);
        ar.setDocument(mp_Doc);
        ar.setFormat(record.mfo_SheetFormat());
        // The record goes first: mfb_ReadCounts reads just this front part and leaves the sheet
        // behind it unread.
        record.Serialize(ar);
        CZNTSheetStorage::mfb_SerializeUserFunc(*sheet, ar);
    } catch (const ArchiveError&) {
        sheet->mf_SetWndName(previousName);
        file.cancelWriting();
        return false;
    }
    // The renaming happens here, and commit also reports write errors that came up earlier. Until
    // then the old file is still in place under its name.
    if (!file.commit()) {
        sheet->mf_SetWndName(previousName);
        return false;
    }
    return true;
}

// Loads only the record at the front of a function file. A file that cannot be opened or that
// raises an ArchiveError gives FALSE, and the caller chooses the message.
bool CZNTUserFuncLib::mfb_ReadCounts(const QString& path, CZNTRegdUserFunc& record)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    try {
        Archive ar(&file, Archive::Mode::Load);
        ar.setDocument(mp_Doc);
        record.Serialize(ar);
    } catch (const ArchiveError&) {
        return false;
    }
    return true;
}

// Writes file, pictures and entry in that order. FALSE means that the user has been told and that
// the catalogue is unchanged.
bool CZNTUserFuncLib::mfb_Store(const ZNTUFRegRequest& answer)
{
    const QByteArray name = answer.name.trimmed();
    const QString ruf = CZNTUFCatalogue::mfs_RufFile(libraryFolder(), name);
    const QByteArray timeText = mfC_LibraryTime(m_Time);
    const QString base = fromCp1251(name);
    const QString onTarget = pathInside(pictureFolder(), QString(base + QStringLiteral("_ON.bmp")));
    const QString offTarget = pathInside(pictureFolder(), QString(base + QStringLiteral("_OFF.bmp")));
    CZNTUFCatalogue catalogue(CZNTUFCatalogue::Library, libraryFolder());
    QList<QPair<QByteArray, QByteArray>> keys;
    int n = 0;
    // In the order bit inputs, bit outputs, word inputs, word outputs; the pin keys below rely on
    // these positions.
    int counts[4] = {mp_Chosen->mfi_GetBitInputCount(), mp_Chosen->mfi_GetBitOutputCount(),
                     mp_Chosen->mfi_GetWordInputCount(), mp_Chosen->mfi_GetWordOutputCount()};
    if (!answer.replace) {
        // A new entry goes behind the last one: with 4 entries it becomes number 5. The pair with
        // the empty key carries that number and is sent for new entries only.
        n = catalogue.mfi_GetCount() + 1;
        keys = {{"Controller Type", number(mp_Doc->mfi_Series())},
                {"Version", number(kWrittenVersion)},
                {"", number(n)}};
    } else {
        if (mb_Remembered) {
            counts[0] = mi_BitInputs;
            counts[1] = mi_BitOutputs;
            counts[2] = mi_WordInputs;
            counts[3] = mi_WordOutputs;
        } else {
            // Has to be read before mfb_WriteFunctionFile, which replaces the file at this same
            // path.
            CZNTRegdUserFunc old;
            if (!mfb_ReadCounts(ruf, old)) {
                ShowMessageText(QStringLiteral("Invalid Function Name"));
                return false;
            }
            counts[0] = old.mfi_GetBitInputCount();
            counts[1] = old.mfi_GetBitOutputCount();
            counts[2] = old.mfi_GetWordInputCount();
            counts[3] = old.mfi_GetWordOutputCount();
        }
        n = catalogue.mfi_GetIndex(name);
    }
    // The function file comes first: when it cannot be written the
    // catalogue stays as it was.
    if (n <= 0 || !mfb_WriteFunctionFile(ruf, timeText)) {
        // Also reached when a replacement names a function without an entry: n is then 0 and the
        // file is not written at all.
        ShowMessageText(QStringLiteral("Invalid Function Name"));
        return false;
    }
    keys += {{"Button", name},
             {"InputPin", number(counts[0])},
             {"OutputPin", number(counts[1])},
             {"WordInputPin", number(counts[2])},
             {"WordOutputPin", number(counts[3])},
             {"Button Time", timeText}};
    // A new entry gets both picture keys, with "NULL" for a picture not chosen. A replacement
    // sends a key only for a picture chosen now.
    const QString on = pictureSource(answer.onFile), off = pictureSource(answer.offFile);
    if (!answer.replace || !on.isEmpty())
        keys.append({"BitmapOn", on.isEmpty() ? QByteArray("NULL") : copyPicture(on, onTarget)});
    if (!answer.replace || !off.isEmpty())
        keys.append({"BitmapOff", off.isEmpty() ? QByteArray("NULL") : copyPicture(off, offTarget)});
    catalogue.mfb_WriteEntry(n, keys);
    return true;
}

void CZNTUserFuncLib::mf_FinishRegistration(const QByteArray& name)
{
    const int number = int(mp_Chosen->mfui_GetDeviceNo());
    // The sheet's own maps receive the blocks and connections that lie on it. The pointers are the
    // same as in the document's maps, so both see one set of objects.
    if (CFBDWnd* sheet = mp_Doc->mfpC_GetFBDWindow(number)) {
        for (const auto& e : *mp_Doc->mf_GetBlockItemsMap())
            if (e.value && e.value->mfi_GetWndId() == number)
                sheet->mf_GetBlockItemsMap().SetAt(e.key, e.value);
        for (const auto& e : mp_Doc->mf_GetConnectItemsMap())
            if (e.value && e.value->mfi_GetWndId() == number)
                sheet->mf_GetConnectItemsMap().SetAt(e.key, e.value);
    }
    libraryServices(mp_Doc)->mf_ReloadUserFuncPalette(true);
    // Any icon name other than "UserFunc" marks a block as a library function for mf_Register and
    // mfb_HasNestedUserFunc.
    mp_Chosen->mf_SetIconName(name);
    mp_Chosen->mf_SetRegistered(1);
    mp_Doc->SetModifiedFlag();
    mp_Doc->UpdateAllViews();
}

// ---------------------------------------------------------------- export and import

void CZNTUserFuncLib::mf_EndPaletteChoice()
{
    // Both callbacks are optional, and calling an empty std::function throws.
    if (mfn_ClearSelection)
        mfn_ClearSelection();
    if (mfn_ClearPaletteTool)
        mfn_ClearPaletteTool();
}

void CZNTUserFuncLib::mf_Export()
{
    const QByteArray name = toCp1251(mp_Doc->mfC_GetSelectedItemName());
    if (name.isEmpty()) {
        ShowMessage(kChooseFunction);
        return;
    }
    const QString path = libraryServices(mp_Doc)->mfC_AskExportPath(fromCp1251(name), theApp().baseDir());
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    // The part before the first dot names the catalogue entry and the pictures: "MOTOR.ruf" gives
    // "MOTOR".
    const QString stem = target.fileName().section(QLatin1Char('.'), 0, 0).trimmed();
    // The order matters: an empty path is a Cancel, and the question about overwriting appears
    // only for a usable name whose file exists.
    const bool go = !path.isEmpty() && isPlainFileName(stem)
        && (!target.exists() || ShowMessage(kExportTargetExists, MessageIcon::Question, MessageButtons::YesNo) == IdYes);
    if (go) {
        const QString base = fromCp1251(name);
        if (!copyOver(CZNTUFCatalogue::mfs_RufFile(libraryFolder(), name), path)) {
            ShowMessage(kFileNotSaved, MessageIcon::Error, MessageButtons::Ok, QDir::toNativeSeparators(path));
        } else {
            // The pictures follow the new name: "PUMP" exported as "MOTOR.ruf" turns "PUMP_ON.bmp"
            // into "MOTOR_ON.bmp". A picture the library does not have is passed over, since not
            // every function has both.
            for (const char* suffix : {"_ON.bmp", "_OFF.bmp"})
                copyOver(pathInside(pictureFolder(), QString(base + QLatin1String(suffix))),
                         pathInside(folder, QString(stem + QLatin1String(suffix))));
            CZNTUFCatalogue exported(CZNTUFCatalogue::Export, folder);
            const QByteArray stemBytes = toCp1251(stem);
            int e = exported.mfi_GetIndex(stemBytes);
            QList<QPair<QByteArray, QByteArray>> keys;
            // Exporting again under the same name reuses the entry; otherwise the next number is
            // taken, as in mfb_Store.
            if (e == 0) {
                e = exported.mfi_GetCount() + 1;
                keys.append({"", number(e)});
            }
            keys += {{"File Name", stemBytes},
                     {"Controller Type", number(mp_Doc->mfi_Series())},
                     {"Version", number(mp_Doc->mfr_ProgramData().mi_AppVersion)},
                     {"Date_Time", mfC_ExportTime(m_Time)}};
            exported.mfb_WriteEntry(e, keys);
            libraryServices(mp_Doc)->mf_ReloadUserFuncPalette(false);
            ShowMessage(kExportDone);
        }
    }
    // Cancel, refusal, failure and success all end here, so no function stays chosen on the
    // palette.
    mf_EndPaletteChoice();
    mp_Doc->mf_SetSelectedItemName(QString());
}

void CZNTUserFuncLib::mf_Import()
{
    QDir().mkpath(libraryFolder());
    QDir().mkpath(pictureFolder());
    const QString path = libraryServices(mp_Doc)->mfC_AskImportPath(theApp().baseDir());
    if (path.isEmpty())
        return mf_EndPaletteChoice();
    const QFileInfo source(path);
    // Refused before anything is read: the selection and the tool stay.
    if (source.suffix().toUpper() != QLatin1String("RUF")) {
        ShowMessage(kNotARufFile);
        return;
    }
    if (!source.isFile()) {
        ShowMessage(kNoRufFile, MessageIcon::None, MessageButtons::Ok, path);
        return;
    }
    const QString folder = source.absolutePath();
    const QString stem = source.fileName().section(QLatin1Char('.'), 0, 0).trimmed();
    const QByteArray name = toCp1251(stem);
    // Reading the record serves two ends: it shows that the file can be loaded before anything is
    // copied, and it supplies the pin counts for the entry.
    CZNTRegdUserFunc record;
    if (!isPlainFileName(stem) || !mfb_ReadCounts(path, record)) {
        ShowMessage(kNotARufFile);
        return;
    }
    // A program of series 0 refuses a function to which either catalogue gives type 1. Both are
    // asked, because the exchange folder may have no entry for the file while the library already
    // knows the name.
    const int series = mp_Doc->mfi_Series();
    CZNTUFCatalogue library(CZNTUFCatalogue::Library, libraryFolder());
    const CZNTUFCatalogue exported(CZNTUFCatalogue::Export, folder);
    if (series == 0 && (exported.mfi_GetType(name, folder) == 1 || library.mfi_GetType(name, libraryFolder()) == 1)) {
        ShowMessage(kNotImportable);
        mf_EndPaletteChoice();
        mp_Doc->mf_SetSelectedItemName(QString());
        return;
    }
    // Holds for a new name; a confirmed overwrite changes it to the number of the existing entry.
    int n = library.mfi_GetCount() + 1;
    bool replacing = false;
    if (library.mfb_IsRegistered(name)) {
        if (ShowMessage(kImportOverwrite, MessageIcon::Question, MessageButtons::OkCancel) != IdOk) {
            mf_EndPaletteChoice();
            mp_Doc->mf_SetSelectedItemName(QString());
            return;
        }
        n = library.mfi_GetIndex(name);
        replacing = true;
    }
    // The function file first: a failed copy leaves the catalogue as it was.
    if (!copyOver(path, CZNTUFCatalogue::mfs_RufFile(libraryFolder(), name))) {
        ShowMessage(kFileNotSaved, MessageIcon::Error, MessageButtons::Ok,
                    QDir::toNativeSeparators(CZNTUFCatalogue::mfs_RufFile(libraryFolder(), name)));
        return mf_EndPaletteChoice();
    }
    QList<QPair<QByteArray, QByteArray>> keys{{"Controller Type", number(series)},
                                              {"Version", number(mp_Doc->mfr_ProgramData().mi_AppVersion)}};
    if (!replacing)
        keys.append({"", number(n)});
    // The counts come from the file just read, as no block of the program is involved.
    keys += {{"Button", name},
             {"InputPin", number(record.mfi_GetBitInputCount())},
             {"OutputPin", number(record.mfi_GetBitOutputCount())},
             {"WordInputPin", number(record.mfi_GetWordInputCount())},
             {"WordOutputPin", number(record.mfi_GetWordOutputCount())},
             {"Button Time", mfC_LibraryTime(m_Time)}};
    // "On" gives the key "BitmapOn" and the file ending "_ON.bmp". A missing picture becomes
    // "NULL" without a message, unlike in copyPicture.
    for (const char* state : {"On", "Off"}) {
        const QString suffix = QStringLiteral("_%1.bmp").arg(QString::fromLatin1(state).toUpper());
        const QString target = pathInside(pictureFolder(), QString(stem + suffix));
        keys.append({QByteArray("Bitmap") + state,
                     copyOver(pathInside(folder, QString(stem + suffix)), target) ? toCp1251(target) : QByteArray("NULL")});
    }
    // The entry must be written before the palette reloads, or the new function would not be in
    // the catalogue it shows.
    library.mfb_WriteEntry(n, keys);
    // The imported function is on the palette at once, as after a registration.
    libraryServices(mp_Doc)->mf_ReloadUserFuncPalette(true);
    ShowMessage(kImportDone);
    mf_EndPaletteChoice();
}
