#include "editor/undoframes.h"

#include "model/blockitem.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/hmibaserect.h"
#include "model/hmidoc.h"
#include "model/slotletter.h"

using kal::model::isSlotLetter;

namespace {

constexpr int kPicture = -1;

using Key = CZNTSheetFrames::Key;
enum ObjectKind { kBlock, kWire, kComment, kShape, kEmbedded };

// TRUE when the object reaches past the right or bottom edge of `frame`.
bool liesBeyond(const CZNTDrawObj* obj, const DocRect& frame)
{
    const DocRect o = obj->mfC_GetRect().Normalized();
    return o.right > frame.right || o.bottom > frame.bottom;
}

// The frame shrinking from `now` to `r`: TRUE when the object is not left
// beyond an edge that moves in. An edge that stays proves nothing: a wire
// may run past a frame's edge, as it did before the edit.
bool staysInside(const CZNTDrawObj* obj, const DocRect& r, const DocRect& now)
{
    const DocRect o = obj->mfC_GetRect().Normalized();
    return (r.right >= now.right || o.right <= r.right) && (r.bottom >= now.bottom || o.bottom <= r.bottom);
}

// Every object of `sheet` its frame must hold, with its key: the slots and
// their signals and wires go along with the frame.
template <class Visit>
void forSheetObjects(CFBDDoc& fbd, const CFBDWnd& sheet, Visit visit)
{
    const int id = sheet.mfi_GetWndId();
    for (const auto& e : *fbd.mf_GetBlockItemsMap())
        if (e.value->mfi_GetWndId() == id && !isSlotLetter(e.value->mfui_GetDeviceLetter()))
            visit(Key{kBlock, int(e.key)}, e.value);
    for (const auto& e : fbd.mf_GetConnectItemsMap())
        if (e.value->mfi_GetWndId() == id && !isSlotLetter(e.value->mfC_GetFrom().letter) &&
            !isSlotLetter(e.value->mfC_GetTo().letter))
            visit(Key{kWire, int(e.key)}, e.value);
    for (const auto& e : sheet.mf_GetCommentMap())
        visit(Key{kComment, int(e.key)}, e.value);
}

template <class Visit>
void forPictureObjects(const CHMIDoc& hmi, Visit visit)
{
    for (const auto& e : hmi.mC_SignalItems)
        visit(Key{kBlock, int(e.key)}, e.value);
    for (const auto& e : hmi.mC_Shapes)
        visit(Key{kShape, int(e.key)}, e.value);
    for (const auto& e : hmi.mC_OleItems)
        if (auto* obj = dynamic_cast<const CZNTDrawObj*>(e.value))
            visit(Key{kEmbedded, int(e.key)}, obj);
    for (const auto& e : hmi.mC_Comments)
        visit(Key{kComment, int(e.key)}, e.value);
}

// The objects that reach past `frame`, of those `forObjects` visits.
template <class ForObjects>
std::set<Key> beyondFrame(const DocRect& frame, ForObjects forObjects)
{
    std::set<Key> beyond;
    forObjects([&](Key key, const CZNTDrawObj* obj) {
        if (liesBeyond(obj, frame))
            beyond.insert(key);
    });
    return beyond;
}

// TRUE when the frame going from `now` to `r` leaves nothing outside it
// that did not lie beyond it (`beyond`) when `r` was noted.
template <class ForObjects>
bool holdsObjects(const DocRect& r, const DocRect& now, const std::set<Key>& beyond, ForObjects forObjects)
{
    bool holds = true;
    forObjects([&](Key key, const CZNTDrawObj* obj) {
        if (!beyond.count(key) && !staysInside(obj, r, now))
            holds = false;
    });
    return holds;
}

} // namespace

CZNTSheetFrames CZNTSheetFrames::mfC_Take(CZNTDoc* doc)
{
    CZNTSheetFrames frames;
    if (auto* fbd = dynamic_cast<CFBDDoc*>(doc))
        for (const auto& e : fbd->mf_GetFbdWndMap())
            if (const CZNTFbdBaseRect* base = e.value->mfpC_GetBaseRect()) {
                const DocRect r = base->mfC_GetRect();
                const CFBDWnd& sheet = *e.value;
                frames.mC_Frames[int(e.key)] = {
                    r, beyondFrame(r, [&](auto visit) { forSheetObjects(*fbd, sheet, visit); })};
            }
    if (auto* hmi = dynamic_cast<CHMIDoc*>(doc); hmi && hmi->mfpC_GetBaseRect()) {
        const DocRect r = hmi->mfpC_GetBaseRect()->mfC_GetRect();
        frames.mC_Frames[kPicture] = {r, beyondFrame(r, [&](auto visit) { forPictureObjects(*hmi, visit); })};
    }
    return frames;
}

bool CZNTSheetFrames::mfb_PutBack(CZNTDoc* doc) const
{
    auto* fbd = dynamic_cast<CFBDDoc*>(doc);
    auto* hmi = dynamic_cast<CHMIDoc*>(doc);
    bool changed = false;
    for (const auto& [id, noted] : mC_Frames) {
        const DocRect& r = noted.frame;
        if (CZNTHmiBaseRect* base = hmi && id == kPicture ? hmi->mfpC_GetBaseRect() : nullptr) {
            if (base->mfC_GetRect() == r ||
                !holdsObjects(r, base->mfC_GetRect(), noted.beyond, [&](auto visit) { forPictureObjects(*hmi, visit); }))
                continue;
            base->mf_SetRect(r);
            changed = true;
            continue;
        }
        CFBDWnd* sheet = fbd ? fbd->mfpC_GetFBDWindow(id) : nullptr;
        const CZNTFbdBaseRect* base = sheet ? sheet->mfpC_GetBaseRect() : nullptr;
        if (!base || base->mfC_GetRect() == r ||
            !holdsObjects(r, base->mfC_GetRect(), noted.beyond, [&](auto visit) { forSheetObjects(*fbd, *sheet, visit); }))
            continue;
        sheet->mf_SetBaseRect(r);
        changed = true;
    }
    return changed;
}
