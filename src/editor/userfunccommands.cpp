// The FBD view's user-function commands: the user-function bar's buttons,
// registering a function of the program in the library, export and import,
// and placing a registered function from the user-function palette.
#include "editor/fbdview.h"
#include "editor/editstate.h"
#include "editor/toolcursor.h"

#include "appstate/commandids.h"
#include "appstate/zntapp.h"
#include "editor/editorhost.h"
#include "editor/undobuffer.h"
#include "kinds/typecodes.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/messages.h"
#include "model/sheetstorage.h"
#include "model/userfunc.h"
#include "platform/archive.h"
#include "platform/codepage.h"
#include "platform/messageservice.h"
#include "userfunc/catalogue.h"
#include "userfunc/regduserfunc.h"
#include "userfunc/ufnames.h"
#include "userfunc/userfunclib.h"

#include <QDir>
#include <QFile>

using kal::model::ShowError;
using kal::platform::Archive;
using kal::platform::ArchiveError;
namespace cmd = kal::app::cmd;

namespace {

// The numbers of the messages shown here. kNoRufFile goes through ShowMessage, which also gets the
// function's name; the others go through ShowError.
constexpr unsigned kNoUserFunctions = 61475;
constexpr unsigned kChooseFunction = 61473;
constexpr unsigned kNoMultipleChoice = 61474;
constexpr unsigned kNoRufFile = 61702;
constexpr unsigned kNotARufFile = 61941;

bool isUserFunc(const CZNTDrawObj* obj)
{
    return obj && obj->IsA() == TypeCode::UserFunc;
}

} // namespace

// TRUE means that the command belongs here, not that it did anything: outside edit mode the first
// three are swallowed without effect. Export and import run without that test.
bool CFBDView::mfb_UserFuncCommand(int id)
{
    switch (id) {
    case cmd::NewUserFunc:
        if (mfb_IsEditMode())
            OnNewUserFuncButton();
        return true;
    case cmd::RegUserFunc:
        if (mfb_IsEditMode())
            OnRegisterButton();
        return true;
    case cmd::Registration:
        if (mfb_IsEditMode())
            OnRegisterUserFunc();
        return true;
    case cmd::ExportUserFunc: mf_RunLibraryOperation(CZNTUserFuncLib::Export); return true;
    case cmd::ImportUserFunc: mf_RunLibraryOperation(CZNTUserFuncLib::Import); return true;
    default: return false;
    }
}

// For a foreign id the result is FALSE and `enabled` keeps the caller's value, but `checked` has
// already been cleared.
bool CFBDView::mfb_UserFuncCommandState(int id, bool& enabled, bool& checked) const
{
    checked = false;
    switch (id) {
    case cmd::Registration: enabled = mb_CanRegisterUF != 0 && mfb_IsEditMode(); return true;
    case cmd::InsertUserFunc:
        checked = mr_Edit.mfe_Tool() == ZNTEditTool::Place && mr_Edit.mfi_PaletteId() == cmd::UserFuncPalette;
        enabled = mfb_IsEditMode();
        return true;
    case cmd::ExportUserFunc: {
        CZNTEditorHost* host = mfp_EditorHost();
        // Export needs a name chosen in the visible palette. mf_PutInRegisteredUserFunc empties
        // that name after a placing, which disables the command again.
        enabled = host && host->mfb_IsUserFuncPaletteShown() && mp_Doc && !mp_Doc->mfC_GetSelectedItemName().isEmpty();
        return true;
    }
    case cmd::ImportUserFunc: enabled = true; return true;
    case cmd::NewUserFunc:
    case cmd::RegUserFunc: enabled = mfb_IsEditMode(); return true;
    default: return false;
    }
}

void CFBDView::OnNewUserFuncButton()
{
    // The input palette shows first: showing a palette puts the tools down.
    if (CZNTEditorHost* host = mfp_EditorHost())
        host->mf_ShowInputPaletteForUserFunc();
    // The selection is dropped and the palette set before the tool is taken up; the cursor comes
    // last, when the edit state is complete.
    mfi_SelectObj(nullptr, false);
    mr_Edit.mf_SetPaletteId(cmd::UserFuncPalette);
    mr_Edit.mf_SetTool(ZNTEditTool::Place);
    kal::editor::ShowToolCursor(*this);
}

// Works as a toggle through mb_RegButtonDown: one press registers and sets the flag, the next only
// clears it and raises the button. Without a user function in the program the flag stays 0, so the
// next press tries again.
void CFBDView::OnRegisterButton()
{
    mr_Edit.mf_PutDownTool();
    CZNTEditorHost* host = mfp_EditorHost();
    if (mb_RegButtonDown) {
        mb_RegButtonDown = 0;
        if (host)
            host->mf_SetUserFuncBarButton(cmd::RegUserFunc, false);
        return;
    }
    if (host)
        host->mf_SetUserFuncBarButton(cmd::NewUserFunc, false);
    CFBDDoc* fbd = mfpC_FbdDoc();
    if (!fbd || !kal::userfunc::mfb_HasUserFunc(*fbd)) {
        if (host)
            host->mf_SetUserFuncBarButton(cmd::RegUserFunc, false);
        ShowError(kNoUserFunctions);
        return;
    }
    if (host)
        host->mf_SetUserFuncBarButton(cmd::RegUserFunc, true);
    mb_RegButtonDown = 1;
    CFBDWnd* sheet = mfpC_GetCurFbdWnd();
    CZNTDrawObj* hit = sheet ? sheet->mfpC_HitTest(mC_PressPoint) : nullptr;
    // A last press on an empty place gives no hit and goes on. Any other object than a user
    // function ends here with the flag still set, so the next press of the button only takes it
    // back.
    if (hit && !isUserFunc(hit)) {
        ShowError(kChooseFunction);
        return;
    }
    // The selection decides here, whereas OnRegisterUserFunc goes by the object under the last
    // press.
    mf_RunLibraryOperation(mC_SelectionList.empty() ? CZNTUserFuncLib::Reregister : CZNTUserFuncLib::Register);
}

void CFBDView::OnRegisterUserFunc()
{
    // mkpath also succeeds when the directory is already there, so this can run each time.
    QDir().mkpath(theApp().userFuncDir());
    QDir().mkpath(theApp().bitmapDir());
    CFBDWnd* sheet = mfpC_GetCurFbdWnd();
    CZNTDrawObj* hit = sheet ? sheet->mfpC_HitTest(mC_PressPoint) : nullptr;
    if (hit && !isUserFunc(hit)) {
        ShowError(kChooseFunction);
        return;
    }
    mf_RunLibraryOperation(hit ? CZNTUserFuncLib::Register : CZNTUserFuncLib::Reregister);
}

// Prepares a library object for one operation and runs it. The choice list is built anew from the
// library directory on each call, and the two callbacks let the library clear this view's
// selection and tool without knowing the view.
void CFBDView::mf_RunLibraryOperation(int operation)
{
    CFBDDoc* fbd = mfpC_FbdDoc();
    if (!fbd)
        return;
    CZNTUserFuncLib lib;
    lib.mp_Doc = fbd;
    const CZNTUFCatalogue catalogue(CZNTUFCatalogue::Library, theApp().userFuncDir());
    lib.mC_ChoiceList = kal::userfunc::mfC_BuildUserFuncLists(*fbd, catalogue).choice;
    lib.mfn_ClearSelection = [this] { mfi_SelectObj(nullptr, false); };
    lib.mfn_ClearPaletteTool = [this] {
        mr_Edit.mf_Disarm();
    };
    // Register wants exactly one selected object, a user function. A lone wire gives
    // kChooseFunction; a function together with a wire counts one function but two objects and
    // gives kNoMultipleChoice.
    if (operation == CZNTUserFuncLib::Register) {
        int functions = 0;
        for (CZNTDrawObj* obj : mC_SelectionList)
            if (isUserFunc(obj)) {
                if (!lib.mp_Selected)
                    lib.mp_Selected = static_cast<CZNTUserFunc*>(obj);
                ++functions;
            }
        if (functions == 0) {
            ShowError(kChooseFunction);
            return;
        }
        if (mC_SelectionList.size() > 1) {
            ShowError(kNoMultipleChoice);
            return;
        }
        // The pin counts are those mf_PlaceRegisteredUserFunc stored; mb_Remembered goes along
        // with them because that method clears the flag when a new placing starts.
        lib.mb_Remembered = mb_UFRemembered != 0;
        lib.mi_BitInputs = mi_UFBitInputs;
        lib.mi_BitOutputs = mi_UFBitOutputs;
        lib.mi_WordInputs = mi_UFWordInputs;
        lib.mi_WordOutputs = mi_UFWordOutputs;
    } else if (operation == CZNTUserFuncLib::Reregister && mC_SelectionList.size() >= 2) {
        ShowError(kNoMultipleChoice);
        return;
    }
    lib.mf_DoOperation(operation);
    // The button comes up; its pressed state stays until the next press of
    // "Reg", which only takes it back.
    if (CZNTEditorHost* host = mfp_EditorHost())
        host->mf_SetUserFuncBarButton(cmd::RegUserFunc, false);
    viewport()->update();
}

// ---------------------------------------------------------------- placing a registered function

void CFBDView::mf_PlaceRegisteredUserFunc(QPoint p)
{
    CFBDDoc* fbd = mfpC_FbdDoc();
    CFBDWnd* current = mfpC_GetCurFbdWnd();
    if (!fbd || !current)
        return;
    // Cleared before anything can fail, so that a placing given up halfway does not leave the flag
    // of an earlier function standing.
    mb_UFRemembered = 0;
    const QByteArray name = kal::platform::toCp1251(mp_Doc->mfC_GetSelectedItemName());
    mC_RegdUserFuncName = name;
    const QString file = CZNTUFCatalogue::mfs_RufFile(theApp().userFuncDir(), name);
    QFile in(file);
    if (file.isEmpty() || !in.open(QIODevice::ReadOnly)) {
        // The tool stays on: the release that follows ends the placing.
        kal::platform::ShowMessage(kNoRufFile, kal::platform::MessageIcon::None, kal::platform::MessageButtons::Ok,
                                   kal::platform::fromCp1251(name));
        return;
    }
    CZNTRegdUserFunc head;
    // Only the head is read now, for the pin counts that shape the block. The sheet behind it
    // waits until mfb_ReadRegisteredSheet opens the file again.
    try {
        Archive ar(&in, Archive::Mode::Load);
        ar.setDocument(fbd);
        head.Serialize(ar);
    } catch (const ArchiveError&) {
        ShowError(kNotARufFile);
        return mf_EndPlacing();
    }
    const int id = fbd->mfi_PeekBlockItemsId('F');
    if (id == -1)
        return mf_EndPlacing();
    // The sheet number follows from the block id: id 9900 gives sheet 1, 9901 gives sheet 2. The
    // undo buffer finds a function's sheet by the same difference, so the two must change
    // together.
    const int s = id - 9899;
    const int bi = head.mfi_GetBitInputCount(), wi = head.mfi_GetWordInputCount();
    const int bo = head.mfi_GetBitOutputCount(), wo = head.mfi_GetWordOutputCount();
    // The flag is up only while the block is created, and it is taken down before the null test so
    // that a failure does not leave it set.
    mb_RegdUserFuncChosen = 1;
    mr_Edit.mf_SetPaletteId(cmd::UserFuncPalette);
    auto* block = dynamic_cast<CZNTUserFunc*>(
        mfpC_CreateBlockItem(p.x(), p.y(), 'F', unsigned(s), bi, wi, bo, wo, CZNTUserFunc::mfi_IconHeightFor(bi + wi, bo + wo)));
    mb_RegdUserFuncChosen = 0;
    if (!block)
        return mf_EndPlacing();
    mC_UFName = name;
    mi_UFBitInputs = bi;
    mi_UFBitOutputs = bo;
    mi_UFWordInputs = wi;
    mi_UFWordOutputs = wo;
    block->mf_SetIconName(name);
    // mf_PutInRegisteredUserFunc reads this id back from the block and adds the block to the
    // document under it.
    block->mf_SetId(id);
    block->mf_SetWndId(mfi_GetCurWndId());
    mfb_HoldPlaced(block, 'F', ZNTPlacingEnds::RegisteredUserFunc);
}

// A registered function placed gets its own sheet, read from its file.
// One that cannot go into this program (no memory left for it, or its
// sheet holds special outputs or link signals the program has) leaves
// nothing of it.
void CFBDView::mf_PutInRegisteredUserFunc(std::unique_ptr<CZNTUserFunc> made)
{
    // On this early return the block is still owned by `made` and is freed with it.
    CFBDDoc* fbd = mfpC_FbdDoc();
    CFBDWnd* current = mfpC_GetCurFbdWnd();
    if (!fbd || !current)
        return mf_EndPlacing();
    // The path is built again from the name kept at the press, not from the palette, whose choice
    // may have changed since.
    const QString file = CZNTUFCatalogue::mfs_RufFile(theApp().userFuncDir(), mC_RegdUserFuncName);
    const int id = made->mfi_GetId();
    const int s = int(made->mfui_GetDeviceNo());
    // The sheet is made before the block goes in, as its contents are read into it below. Without
    // a host no sheet is made here, and a failed lookup leads to the cleanup.
    if (CZNTEditorHost* host = mfp_EditorHost())
        host->mf_NewSubFbdWnd(s, made->mfi_GetBitInputCount(), made->mfi_GetWordInputCount(),
                              made->mfi_GetBitOutputCount(), made->mfi_GetWordOutputCount());
    CFBDWnd* sheet = fbd->mfpC_GetFBDWindow(s);
    CZNTUserFunc* block = made.release();
    // Without a sheet the block is never offered to the document. `added` tells the cleanup
    // whether there is an entry to take out.
    const bool added = sheet && fbd->mf_AddBlockItem(id, block);
    if (!added || !mfb_ReadRegisteredSheet(file, block, sheet)) {
        // The function cannot go into this program: nothing of it stays,
        // nor the step its reading may have recorded, which the guard
        // would keep.
        mfi_SelectObj(nullptr, false);
        mf_ClearUndoBuffer();
        // The entry goes before the block is deleted, or the document would keep a pointer to
        // freed memory.
        if (added)
            fbd->mf_RemoveBlockItem(id);
        if (sheet)
            sheet->mf_CloseFbdFrames(true);
        delete block;
        fbd->mf_DisplayUsedMemory();
        fbd->SetModifiedFlag();
        fbd->UpdateAllViews();
        return mf_EndPlacing();
    }
    fbd->UpdateAllViews();
    // The base rectangle grows first, since the scroll range is then fitted to it.
    current->mf_EnlargeBaseRect(block->mfC_GetRect().right, block->mfC_GetRect().bottom);
    mf_FitScrollToBase();
    mfi_SelectObj(nullptr, false);
    mf_EndPlacing();
    mr_Edit.mf_SetPaletteId(0);
    mp_Doc->mf_SetSelectedItemName(QString());
    fbd->SetModifiedFlag();
    fbd->mf_DisplayUsedMemory();
}

// Reads the file twice: a first pass only looks for conflicts, the second fills the sheet. On
// FALSE the block may already be selected and recorded for undo; the caller takes both back.
bool CFBDView::mfb_ReadRegisteredSheet(const QString& file, CZNTUserFunc* block, CFBDWnd* sheet)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    try {
        CZNTRegdUserFunc head;
        {
            Archive ar(&in, Archive::Mode::Load);
            ar.setDocument(mfpC_FbdDoc());
            head.Serialize(ar);
            // The format comes from the head just read and must be set before any sheet data is
            // read.
            ar.setFormat(head.mfo_SheetFormat());
            if (CZNTSheetStorage::mfb_CheckInsertConflicts(*sheet, ar))
                return false;
        }
        // Back to the start with a new archive; the head is read again only to reach the sheet
        // data behind it.
        in.seek(0);
        Archive ar(&in, Archive::Mode::Load);
        ar.setDocument(mfpC_FbdDoc());
        head.Serialize(ar);
        ar.setFormat(head.mfo_SheetFormat());
        // The undo step starts after the conflict test, so a function refused there records
        // nothing.
        mf_StartUndoStep();
        mpC_UndoBuffer->mf_AddNewObject(block);
        mfi_SelectObj(block, false);
        if (!CZNTSheetStorage::mfb_SerializeUserFunc(*sheet, ar))
            return false;
    } catch (const ArchiveError&) {
        ShowError(kNotARufFile);
        return false;
    }
    // Reached only when the whole sheet was read; the failures above leave before it.
    sheet->mf_RestoreFrameState();
    return true;
}
