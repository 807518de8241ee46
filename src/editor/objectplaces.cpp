/*
 * Notes the rectangle of each placed object in a document, and for slots whether they hold a
 * signal, so that an abandoned gesture can be undone by writing both back. One walk over the
 * document serves both directions: taking fills a map keyed by object address, and putting back
 * runs the same walk and looks each object up in that map. Because of this, a kind of object added
 * to the walk is both noted and restored.
 */
#include "editor/objectplaces.h"

#include "model/blockitem.h"
#include "model/comment.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdtitlerect.h"
#include "model/fbdwnd.h"
#include "model/hmibaserect.h"
#include "model/hmidoc.h"
#include "model/imagegroup.h"
#include "model/iorect.h"
#include "model/viewservices.h"

namespace {

// Visits every object of `doc` that has a place of its own (wires aside).
template <class Visit>
void forPlacedObjects(CZNTDoc* doc, Visit visit)
{
    // A null or other kind of document fails both casts, so nothing is visited.
    if (auto* fbd = dynamic_cast<CFBDDoc*>(doc)) {
        for (const auto& e : *fbd->mf_GetBlockItemsMap())
            visit(e.value);
        for (const auto& e : fbd->mf_GetFbdWndMap()) {
            CFBDWnd* sheet = e.value;
            visit(sheet->mfpC_GetBaseRect());
            visit(sheet->mfpC_GetTitleRect());
            for (const auto& c : sheet->mf_GetCommentMap())
                visit(c.value);
            for (CZNTFbdIoRect* slot : fbd->mf_GetIoRects(sheet->mfi_GetWndId()))
                visit(slot);
        }
    }
    if (auto* hmi = dynamic_cast<CHMIDoc*>(doc)) {
        visit(hmi->mfpC_GetBaseRect());
        for (const auto& e : hmi->mC_SignalItems)
            visit(e.value);
        for (const auto& e : hmi->mC_Shapes)
            visit(e.value);
        // The cast can give null, so visitors have to check what they are handed.
        for (const auto& e : hmi->mC_OleItems)
            visit(dynamic_cast<CZNTDrawObj*>(e.value));
        for (const auto& e : hmi->mC_Comments)
            visit(e.value);
        for (const auto& e : hmi->mC_ImageGroups)
            visit(e.value);
    }
}

bool holdsSignal(const CZNTDrawObj* obj)
{
    const auto* slot = dynamic_cast<const CZNTFbdIoRect*>(obj);
    return slot && slot->mfb_IsIconPresent();
}

} // namespace

ZNTObjectPlaces ZNTObjectPlaces::mfC_Take(CZNTDoc* doc)
{
    ZNTObjectPlaces places;
    forPlacedObjects(doc, [&places](const CZNTDrawObj* obj) {
        if (obj)
            places.mC_Places.emplace(obj, Place{obj->mfC_GetRect(), holdsSignal(obj)});
    });
    return places;
}

bool ZNTObjectPlaces::mfb_PutBack(CZNTDoc* doc) const
{
    size_t found = 0;
    bool same = true;
    forPlacedObjects(doc, [&](CZNTDrawObj* obj) {
        if (!obj)
            return;
        const auto noted = mC_Places.find(obj);
        if (noted == mC_Places.end()) {
            same = false;
            return;
        }
        // Together with `same` this compares two sets: with five objects noted and one gone since,
        // found ends at 4 and the result is FALSE even though no stranger turned up. It relies on
        // the walk reaching no object twice.
        ++found;
        const Place& place = noted->second;
        // Done before the rectangle test, because a slot can lose its signal without moving
        // itself.
        if (auto* slot = dynamic_cast<CZNTFbdIoRect*>(obj))
            slot->mf_SetIconPresent(place.holding);
        if (obj->mfC_GetRect() == place.rect)
            return;
        // Straight back, not through a move: a move would add its own
        // limits to the noted rectangle and mark the program modified.
        for (CZNTViewServices* view : doc->mf_GetViews())
            view->mf_InvalidateDocRect(obj->mfC_GetRect().Normalized());
        // The old area is invalidated before this line and the new one after it, since the object
        // knows only its current rectangle.
        obj->mf_SetRect(place.rect);
        for (CZNTViewServices* view : doc->mf_GetViews())
            view->mf_InvalidateDocRect(place.rect.Normalized());
    });
    return same && found == mC_Places.size();
}
