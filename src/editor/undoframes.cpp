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

bool lieInside(const CZNTDrawObj* obj, const DocRect& r)
{
    const DocRect o = obj->mfC_GetRect().Normalized();
    return o.right <= r.right && o.bottom <= r.bottom;
}

// TRUE when every object of the sheet lies inside `r`; the slots and their
// signals go along with the frame.
bool holdsSheet(CFBDDoc& fbd, const CFBDWnd& sheet, const DocRect& r)
{
    const int id = sheet.mfi_GetWndId();
    const auto inside = [&r](const CZNTDrawObj* obj) { return lieInside(obj, r); };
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

bool holdsPicture(const CHMIDoc& hmi, const DocRect& r)
{
    for (const auto& e : hmi.mC_SignalItems)
        if (!lieInside(e.value, r))
            return false;
    for (const auto& e : hmi.mC_Shapes)
        if (!lieInside(e.value, r))
            return false;
    for (const auto& e : hmi.mC_OleItems)
        if (auto* obj = dynamic_cast<const CZNTDrawObj*>(e.value); obj && !lieInside(obj, r))
            return false;
    for (const auto& e : hmi.mC_Comments)
        if (!lieInside(e.value, r))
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
            if (base->mfC_GetRect() == r || !holdsPicture(*hmi, r))
                continue;
            base->mf_SetRect(r);
            changed = true;
            continue;
        }
        CFBDWnd* sheet = fbd ? fbd->mfpC_GetFBDWindow(id) : nullptr;
        if (!sheet || !sheet->mfpC_GetBaseRect() || sheet->mfpC_GetBaseRect()->mfC_GetRect() == r || !holdsSheet(*fbd, *sheet, r))
            continue;
        setFrame(*sheet, r);
        changed = true;
    }
    return changed;
}
