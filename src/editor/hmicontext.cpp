// The schematic's context menu: opened over the base rectangle at the point
// clicked, with the object there selected; the parameter command opens the
// dialog of the one selected signal or block.
#include "editor/hmiview.h"
#include "editor/imagelibrary.h"

#include "kinds/blockkinds.h"
#include "model/blockitem.h"
#include "model/doc.h"
#include "model/hmibaserect.h"
#include "model/hmidoc.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>

#include <memory>

namespace {

// Timers and counters whose FBD twin runs have a current value to change.
bool mfb_HasCurrentValue(const CHMIDoc* hmi, const CZNTDrawObj* hit)
{
    const BlockKind* kind = FindBlockKind(int(hit->IsA()));
    const CZNTDoc* fbd = hmi->mfpC_GetPartnerDoc();
    return kind && kind->currentValue == CurrentValueCommand::FbdAndSchematic && fbd &&
           fbd->mfpC_GetBlockItem(hit->mfi_GetId());
}

} // namespace

void CHMIView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu's commands act on the picture as it lies: a shape or drag
    // under way is given up first.
    mf_EndGesture();
    // The menu is this call's own; a command may have closed the view.
    QPointer<CHMIView> self(this);
    if (std::unique_ptr<QMenu> menu{mfpC_PrepareContextMenu(event->pos())})
        menu->exec(viewport()->mapToGlobal(event->pos()));
    if (self)
        viewport()->update();
}

QMenu* CHMIView::mfpC_PrepareContextMenu(QPoint client)
{
    CHMIDoc* hmi = mfpC_GetHmiDoc();
    if (!hmi || !hmi->mfpC_GetBaseRect())
        return nullptr;
    QPoint doc = client;
    mf_ClientToDoc(doc);
    mC_PressPoint = doc;
    mb_ParamAllowed = 0;
    mb_CurValAllowed = 0;
    if (!hmi->mfpC_GetBaseRect()->mfC_GetRect().PtInRect(doc))
        return nullptr;
    CZNTDrawObj* hit = hmi->mfpC_HitTest(doc);
    const bool edit = mfb_IsEditMode();
    if (!edit && hit)
        mb_CurValAllowed = mfb_HasCurrentValue(hmi, hit) ? 1 : 0;
    const auto isItem = [](const CZNTDrawObj* obj) { return dynamic_cast<const CZNTBlockItem*>(obj) != nullptr; };
    if (edit && hit) {
        mfi_SelectObj(hit, IsSelected(hit));
        // A shape of an image takes the whole image, so that what the menu
        // does (cut, copy, delete, export) acts on all of it.
        if (!isItem(hit))
            mpC_ImageLibrary->mf_SelectGroupMembers();
    }
    // A running signal has no parameters: its click forces it.
    if (!edit)
        mb_ParamAllowed = isItem(hit) && hit->IsA() != TypeCode::Sig ? 1 : 0;
    else if (hit)
        mb_ParamAllowed = isItem(hit) && mC_SelectionList.size() == 1 ? 1 : 0;
    else
        mb_ParamAllowed = mC_SelectionList.size() == 1 && isItem(mC_SelectionList.front()) ? 1 : 0;
    return mfpC_CreateContextMenu(doc, hit);
}

void CHMIView::OnOpenParams()
{
    CHMIDoc* hmi = mfpC_GetHmiDoc();
    if (!hmi || !mb_ParamAllowed)
        return;
    if (mfb_IsEditMode()) {
        if (!mC_SelectionList.empty())
            mf_RunGuarded({ZNTEditKind::Dialog, int(mC_SelectionList.front()->IsA())},
                          [obj = mC_SelectionList.front()] { obj->OnLButtonDblClk(0); });
        return;
    }
    mf_DoubleClickAt(mC_MenuPoint, 0);
}
