#include "editor/undoframes.h"

#include "model/blockitem.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdtitlerect.h"
#include "model/fbdwnd.h"
#include "model/hmibaserect.h"
#include "model/hmidoc.h"
#include "model/slotletter.h"

using kal::model::isSlotLetter;

namespace {

constexpr int kPicture = -1;

// The frame shrinking from `now` to `r`: TRUE when the object is not left
// beyond an edge that moves in. An edge that stays proves nothing: a wire
// may run past a frame's edge, as it did before the edit.
bool staysInside(const CZNTDrawObj* obj, const DocRect& r, const DocRect& now)
{
    const DocRect o = obj->mfC_GetRect().Normalized();
    return (r.right >= now.right || o.right <= r.right) && (r.bottom >= now.bottom || o.bottom <= r.bottom);
}

// TRUE when no object of the sheet is left outside the frame going from
// `now` to `r`; the slots and their signals go along with the frame.
bool holdsSheet(CFBDDoc& fbd, const CFBDWnd& sheet, const DocRect& r, const DocRect& now)
{
    const int id = sheet.mfi_GetWndId();
    const auto inside = [&r, &now](const CZNTDrawObj* obj) { return staysInside(obj, r, now); };
    for (const auto& e : *fbd.mf_GetBlockItemsMap())
        if (e.value->mfi_GetWndId() == id && !isSlotLetter(e.value->mfui_GetDeviceLetter()) && !inside(e.value))
            return false;
    for (const auto& e : fbd.mf_GetConnectItemsMap())
        if (e.value->mfi_GetWndId() == id && !isSlotLetter(e.value->mfC_GetFrom().letter) &&
            !isSlotLetter(e.value->mfC_GetTo().letter) && !inside(e.value))
            return false;
    for (const auto& e : sheet.mf_GetCommentMap())
        if (!inside(e.value))
            return false;
    return true;
}

bool holdsPicture(const CHMIDoc& hmi, const DocRect& r, const DocRect& now)
{
    for (const auto& e : hmi.mC_SignalItems)
        if (!staysInside(e.value, r, now))
            return false;
    for (const auto& e : hmi.mC_Shapes)
        if (!staysInside(e.value, r, now))
            return false;
    for (const auto& e : hmi.mC_OleItems)
        if (auto* obj = dynamic_cast<const CZNTDrawObj*>(e.value); obj && !staysInside(obj, r, now))
            return false;
    for (const auto& e : hmi.mC_Comments)
        if (!staysInside(e.value, r, now))
            return false;
    return true;
}

// The sheet's frame set to `r`; the output slots and the title follow its
// right edge, as when the frame grew.
void setFrame(CFBDWnd& sheet, const DocRect& r)
{
    CZNTFbdBaseRect* base = sheet.mfpC_GetBaseRect();
    const DocRect old = base->mfC_GetRect();
    base->mf_SetRect(r);
    if (r.right == old.right)
        return;
    base->mf_MoveIoRects(sheet.mfpC_GetView(), old, 4);
    if (CZNTFbdTitleRect* title = sheet.mfpC_GetTitleRect())
        title->mf_AlignWithBaseRect(r);
}

} // namespace

CZNTSheetFrames CZNTSheetFrames::mfC_Take(CZNTDoc* doc)
{
    CZNTSheetFrames frames;
    if (auto* fbd = dynamic_cast<CFBDDoc*>(doc))
        for (const auto& e : fbd->mf_GetFbdWndMap())
            if (const CZNTFbdBaseRect* base = e.value->mfpC_GetBaseRect())
                frames.mC_Frames[int(e.key)] = base->mfC_GetRect();
    if (auto* hmi = dynamic_cast<CHMIDoc*>(doc); hmi && hmi->mfpC_GetBaseRect())
        frames.mC_Frames[kPicture] = hmi->mfpC_GetBaseRect()->mfC_GetRect();
    return frames;
}

bool CZNTSheetFrames::mfb_PutBack(CZNTDoc* doc) const
{
    auto* fbd = dynamic_cast<CFBDDoc*>(doc);
    auto* hmi = dynamic_cast<CHMIDoc*>(doc);
    bool changed = false;
    for (const auto& [id, r] : mC_Frames) {
        if (CZNTHmiBaseRect* base = hmi && id == kPicture ? hmi->mfpC_GetBaseRect() : nullptr) {
            if (base->mfC_GetRect() == r || !holdsPicture(*hmi, r, base->mfC_GetRect()))
                continue;
            base->mf_SetRect(r);
            changed = true;
            continue;
        }
        CFBDWnd* sheet = fbd ? fbd->mfpC_GetFBDWindow(id) : nullptr;
        const CZNTFbdBaseRect* base = sheet ? sheet->mfpC_GetBaseRect() : nullptr;
        if (!base || base->mfC_GetRect() == r || !holdsSheet(*fbd, *sheet, r, base->mfC_GetRect()))
            continue;
        setFrame(*sheet, r);
        changed = true;
    }
    return changed;
}
