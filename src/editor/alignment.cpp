// Lining the selected objects up on one edge of the last selected object.
// Objects keep their size; a comment sits 15 units inside a block's edge;
// an object that would come too near the sheet's edge stays where it is.
// I/O signals live in their slots at the sheet's edges, so they may only be
// lined up with each other, top or bottom, slot against matching slot.
#include "editor/editorhost.h"
#include "editor/viewdialogs.h"
#include "editor/zntview.h"

#include "editor/fbdview.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/doc.h"
#include "model/messages.h"
#include "platform/messageservice.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <map>

namespace {

bool isLine(const CZNTDrawObj* obj) { return obj->IsA() == TypeCode::Line; }
bool isComment(const CZNTDrawObj* obj) { return obj->IsA() == TypeCode::Comment; }

unsigned slotLetterOf(const CZNTDrawObj* obj)
{
    auto* block = dynamic_cast<const CZNTBlockItem*>(obj);
    const unsigned l = block && block->IsA() == TypeCode::Sig ? block->mfui_GetDeviceLetter() : 0;
    return l == 'I' || l == 'J' || l == 'O' || l == 'P' ? l : 0;
}

int sideOf(const DocRect& r, int edge)
{
    switch (edge) {
    case 0: return r.left;
    case 1: return r.right;
    case 2: return r.top;
    default: return r.bottom;
    }
}

// The object's rectangle with side `edge` at `a`, size kept.
DocRect placedAt(const DocRect& r, int edge, int a)
{
    DocRect n = r;
    const bool horizontal = edge < 2;
    const int delta = a - sideOf(r, edge);
    n.OffsetRect(horizontal ? delta : 0, horizontal ? 0 : delta);
    return n;
}

// The side opposite to `edge` stays more than 14 units inside the base; on
// the schematic that is the side of a block's icon, what the user sees of it.
bool staysInside(const CZNTDrawObj* obj, const DocRect& at, int edge, const DocRect& base, bool schematic)
{
    const bool line = isLine(obj);
    const DocRect n = dynamic_cast<const CZNTBlockItem*>(obj) ? CZNTBlockItem::mfC_FramedPart(at, schematic) : at;
    switch (edge) {
    case 0: return (line ? std::max(n.left, n.right) : n.right) < base.right - 14;
    case 1: return (line ? std::min(n.left, n.right) : n.left) > base.left + 14;
    case 2: return (line ? std::max(n.top, n.bottom) : n.bottom) < base.bottom - 14;
    default: return (line ? std::min(n.top, n.bottom) : n.top) > base.top + 14;
    }
}


} // namespace

void CZNTView::OnAlign()
{
    int choice = 0;
    // The command's button shows pressed for as long as the dialog is open.
    CZNTEditorHost* host = mfp_EditorHost();
    mb_AlignDlgOpen = 1;
    if (host)
        host->mf_RefreshCommandStates();
    CZNTViewDialogs* dialogs = mfp_Dialogs();
    const bool ok = dialogs && dialogs->mfb_AskAlignment(this, choice);
    mb_AlignDlgOpen = 0;
    if (host)
        host->mf_RefreshCommandStates();
    if (ok)
        mfi_Align(choice);
}

bool CZNTView::mfb_AlignSignalsAllowed(int edge, const CZNTDrawObj* reference) const
{
    if (edge < 2) {
        for (const CZNTDrawObj* obj : mC_SelectionList)
            if (slotLetterOf(obj))
                return false;
        return true;
    }
    std::map<unsigned, int> count, number;
    for (const CZNTDrawObj* obj : mC_SelectionList)
        if (const unsigned l = slotLetterOf(obj)) {
            ++count[l];
            number[l] = int(static_cast<const CZNTBlockItem*>(obj)->mfui_GetDeviceNo());
        }
    if (count.empty())
        return true;
    if (!slotLetterOf(reference))
        return false;
    for (const auto& [letter, n] : count)
        if (n > 1)
            return false;
    if (count.size() == 4 && (number['I'] != number['O'] || number['J'] != number['P']))
        return false;
    return true;
}

int CZNTView::mfi_Align(int edge)
{
    if (mC_SelectionList.size() < 2 || !mp_Doc)
        return 0;
    const DocRect base = mp_Doc->mfC_GetBaseRect(mfi_GetCurWndId());
    const CZNTDrawObj* reference = mC_SelectionList.back();
    const int a = isLine(reference) ? reference->mfi_GetEdge(edge) : sideOf(reference->mfC_GetRect(), edge);
    if (mp_Doc->IsA() == TypeCode::FbdDoc && !mfb_AlignSignalsAllowed(edge, reference)) {
        kal::platform::ShowMessage(32902, kal::platform::MessageIcon::None, kal::platform::MessageButtons::Ok);
        return 0;
    }
    // Towards the inside of a block: right and down for left and top edges.
    const int inward = edge == 0 || edge == 2 ? 15 : -15;
    bool failed = false, moved = false;
    // Each object's move, which Undo plays back as a drag's.
    std::map<const CZNTDrawObj*, ZNTObjectMove> moves;
    for (CZNTDrawObj* obj : mC_SelectionList) {
        DocRect n;
        if (isLine(obj)) {
            n = obj->mfC_GetAlignedRect(edge, a);
        } else {
            int at = a;
            if (isComment(reference) && !isComment(obj))
                at -= inward;
            else if (isComment(obj) && !isComment(reference))
                at += inward;
            n = placedAt(obj->mfC_GetRect(), edge, at);
        }
        if (!staysInside(obj, n, edge, base, mp_Doc->IsA() == TypeCode::HmiDoc)) {
            failed = true;
            continue;
        }
        if (n == obj->mfC_GetRect())
            continue;
        moves[obj] = ZNTObjectMove{obj->mfC_GetRect().TopLeft(), n.TopLeft(), false, {}};
        obj->mf_MoveTo(n, this);
        moved = true;
    }
    if (failed)
        kal::model::ShowError(13060);
    // Objects already in line move nowhere: the program stays as it was.
    if (!moved)
        return 1;
    mf_SaveMovesForUndo(moves);
    mp_Doc->SetModifiedFlag();
    mp_Doc->UpdateAllViews();
    if (auto* fbd = qobject_cast<CFBDView*>(this); fbd && mp_Doc->IsA() == TypeCode::FbdDoc)
        fbd->mf_RedrawSelectionWires([&moves](const CZNTDrawObj* obj) { return moves.count(obj) != 0; });
    return 1;
}
