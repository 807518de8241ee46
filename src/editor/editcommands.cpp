// The Edit menu commands: Undo and Redo play the view's one recorded action
// back and forth, in edit mode only; the FBD view also copies, cuts and
// pastes.
#include "editor/zntview.h"

#include "editor/fbdview.h"

#include "appstate/commandids.h"
#include "editor/editorhost.h"
#include "editor/undobuffer.h"
#include "editor/undoimagegroups.h"
#include "model/doc.h"

#include <iterator>

namespace cmd = kal::app::cmd;

namespace {
// Icon sets 0..4, in the order the program's icon set numbers them.
constexpr int kIconSetCommands[] = {cmd::IconSetTechnical, cmd::IconSetShaped, cmd::IconSetUserTechnical,
                                    cmd::IconSetUserShaped, cmd::IconSetDisplay};

// Maps a command id to its position in kIconSetCommands, so IconSetTechnical gives 0 and
// IconSetDisplay gives 4. Since 0 is a real set, callers test for >= 0, and -1 means the id is no
// icon set command.
int iconSetOf(int id)
{
    for (int set = 0; set < int(std::size(kIconSetCommands)); ++set)
        if (kIconSetCommands[set] == id)
            return set;
    return -1;
}
} // namespace

// The result tells whether the id was recognised, not whether anything happened: Align with one
// object selected does nothing and still returns true. Ids are tried in three rounds: commands
// common to the views, then icon sets, then the clipboard commands of the FBD view.
bool CZNTView::mfb_OnEditCommand(int id)
{
    switch (id) {
    case cmd::EditUndo: OnEditUndo(); return true;
    case cmd::EditRedo: OnEditRedo(); return true;
    case cmd::Align:
        if (mfb_IsEditMode() && mC_SelectionList.size() >= 2)
            OnAlign();
        return true;
    case cmd::ReplaceSignals:
        if (mfb_IsEditMode())
            OnReplaceSignals();
        return true;
    case cmd::FindByComment: OnFindByComment(); return true;
    case cmd::FindByNumber: OnFindByNumber(); return true;
    case cmd::Renumber:
        if (mfb_IsEditMode())
            OnRenumber();
        return true;
    default: break;
    }
    if (const int set = iconSetOf(id); set >= 0) {
        OnSetIconSet(set);
        return true;
    }
    auto* fbd = qobject_cast<CFBDView*>(this);
    // A view of another class switches on 0 instead of the id, so fbd is dereferenced only where
    // the cast succeeded. This relies on none of the three clipboard ids being 0.
    switch (fbd ? id : 0) {
    case cmd::EditCopy: fbd->OnEditCopy(); return true;
    case cmd::EditCut: fbd->OnEditCut(); return true;
    case cmd::EditPaste: fbd->OnEditPaste(); return true;
    default: return false;
    }
}

// Answers for the same ids as mfb_OnEditCommand, so a command added there needs its state here. On
// false, `enabled` keeps the caller's value, while `checked` has already been cleared.
bool CZNTView::mfb_EditCommandState(int id, bool& enabled, bool& checked) const
{
    checked = false;
    switch (id) {
    case cmd::EditUndo: enabled = mfb_CanEditUndo(); return true;
    case cmd::EditRedo: enabled = mfb_CanEditRedo(); return true;
    case cmd::FindByComment:
    case cmd::FindByNumber: enabled = mp_Doc != nullptr; return true;
    case cmd::Align:
        // The same condition guards OnAlign in mfb_OnEditCommand; the two must change together, or
        // an enabled command would do nothing.
        enabled = mfb_IsEditMode() && mC_SelectionList.size() >= 2;
        checked = mb_AlignDlgOpen != 0;
        return true;
    case cmd::Renumber:
    case cmd::ReplaceSignals: enabled = mfb_IsEditMode(); return true;
    default: break;
    }
    if (const int set = iconSetOf(id); set >= 0) {
        enabled = true;
        checked = CZNTDoc::mfi_IconSetOf(mp_Doc) == set;
        return true;
    }
    auto* fbd = qobject_cast<const CFBDView*>(this);
    switch (fbd ? id : 0) {
    case cmd::EditCopy:
    case cmd::EditCut: enabled = fbd->mfb_CanCopy(); return true;
    case cmd::EditPaste: enabled = fbd->mfb_CanPaste(); return true;
    default: return false;
    }
}

void CZNTView::OnSetIconSet(int set)
{
    // Picking the set already in use ends here, before the document is touched or anything is
    // repainted.
    if (!mp_Doc || mp_Doc->mfi_GetIconSet() == set)
        return;
    mp_Doc->mf_SetIconSet(set);
    if (CZNTEditorHost* host = mfp_EditorHost())
        host->mf_UpdatePaletteBitmaps();
    viewport()->update();
    if (CZNTDoc* partner = mp_Doc ? mp_Doc->mfpC_GetPartnerDoc() : nullptr)
        partner->UpdateAllViews();
}

void CZNTView::OnEditUndo()
{
    if (!mfb_CanEditUndo())
        return;
    mpC_UndoBuffer->mf_Undo(mfi_GetCurWndId());
    // Runs after the action has been played back and before the repaint, so the view is drawn with
    // the groups settled.
    kal::editor::mf_SettleImageGroups(this);
    viewport()->update();
}

void CZNTView::OnEditRedo()
{
    if (!mfb_CanEditRedo())
        return;
    mpC_UndoBuffer->mf_Redo(mfi_GetCurWndId());
    kal::editor::mf_SettleImageGroups(this);
    if (QWidget* frame = parentWidget())
        frame->activateWindow();
    viewport()->update();
}

bool CZNTView::mfb_CanEditUndo() const
{
    if (!mfb_IsEditMode() || !mp_Doc)
        return false;
    const CZNTUndoBuffer& store = *mpC_UndoBuffer;
    // The recorded action must come from the same kind of document as this view's: one whose kind
    // differs from mp_Doc's leaves Undo disabled, even though the store has something to undo.
    return store.mfb_CanUndo() && store.mfi_GetDocKind() == int(mp_Doc->IsA());
}

bool CZNTView::mfb_CanEditRedo() const
{
    const CZNTUndoBuffer& store = *mpC_UndoBuffer;
    return mfb_IsEditMode() && mp_Doc && store.mfb_CanRedo() && store.mfi_GetDocKind() == int(mp_Doc->IsA());
}
