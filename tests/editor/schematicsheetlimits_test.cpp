// The schematic's sheet as its edges are dragged over what lies on it.
#include "hmishell.h"

#include "common/schematicdrawings.h"
#include "model/comment.h"
#include "model/shape.h"
#include "model/sig.h"

namespace {

// Drags the sheet's right and bottom edges inward past what lies on it and checks where they stop.
// Each case grows the sheet again, puts one object on it, shrinks it, compares the edges reached
// with the expected ones and takes the object off. Each object reaches beyond the 301 and 251 of
// an empty sheet, so the object sets the limit.
class SchematicSheetLimits : public HmiShell {
protected:
    void dragEdge(QPoint from, QPoint to)
    {
        hpress(from);
        hmove(to);
        hrelease(to);
    }
    // The bottom edge dragged up to 200, then the right edge left to 200.
    QPoint shrink()
    {
        dragEdge({base().left + 20, base().bottom}, {base().left + 20, 200});
        // Read before the right edge is dragged, so y holds what the bottom drag alone reached.
        const int bottom = base().bottom;
        dragEdge({base().right, base().top + 20}, {200, base().top + 20});
        return {base().right, bottom};
    }
    void grow() { dragEdge({base().right, base().bottom}, {900, 800}); }
};

TEST_F(SchematicSheetLimits, WhatLiesOnTheSheetSetsItsLeastSize)
{
    grow();
    EXPECT_EQ(shrink(), QPoint(301, 251)) << "an empty sheet";
    struct Case {
        const char* what;
        std::function<CZNTDrawObj*()> put;
        QPoint least;
    };
    // The least size is the object's right and bottom plus the margin named: the comment ends at
    // 350, 400, and +14 gives 364, 414. The line runs from 420, 390 back to 100, 100, so its start
    // is what counts and gives 421, 391.
    const std::vector<Case> cases = {
        {"signal item: +15",
         [&]() -> CZNTDrawObj* {
             auto* sig = new CZNTSig({100, 100}, "LIGHT", 'N', 1, 0, 1, hmi());
             sig->mf_SetId(11201);
             sig->mf_SetWndId(-1);
             const DocRect r = sig->mfC_GetRect();
             sig->mf_SetRect({500 - r.Width(), 400 - r.Height(), 500, 400});
             hmi()->mf_AddBlockItem(11201, sig);
             return sig;
         },
         {515, 415}},
        {"comment: +14",
         [&]() -> CZNTDrawObj* {
             auto* c = new CZNTComment({100, 350, 350, 400}, hmi());
             c->mf_SetWndId(-1);
             c->mf_SetId(hmi()->mfi_CreateCommentId());
             hmi()->mf_AddComment(c->mfi_GetId(), c);
             return c;
         },
         {364, 414}},
        {"rectangle: +1",
         [&]() -> CZNTDrawObj* { return kal::testfakes::PlaceDrawing(*hmi(), new CZNTRect({100, 100, 450, 420}, hmi())); },
         {451, 421}},
        {"line drawn up: its own edges +1",
         [&]() -> CZNTDrawObj* { return kal::testfakes::PlaceDrawing(*hmi(), new CZNTLine({420, 390, 100, 100}, hmi())); },
         {421, 391}},
        {"embedded object: +1",
         [&]() -> CZNTDrawObj* {
             CZNTOle* ole = kal::testfakes::PlaceTextObject(*hmi(), {100, 100, 500, 430});
             ole->mf_SetRect({100, 100, 500, 430}); // its content gave it a size of its own
             return ole;
         },
         {501, 431}},
    };
    for (const Case& c : cases) {
        grow();
        CZNTDrawObj* obj = c.put();
        ASSERT_TRUE(obj) << c.what;
        EXPECT_EQ(shrink(), c.least) << c.what;
        // out of the schematic again
        const int id = obj->mfi_GetId();
        // Comparing the pointer as well as finding the id keeps an object of another kind with the
        // same id from being removed instead.
        if (hmi()->mfpC_GetShape(id) == obj)
            hmi()->mf_RemoveShape(id);
        else if (hmi()->mfpC_GetComment(id) == obj)
            hmi()->mf_RemoveComment(id);
        else if (hmi()->mfpC_GetOleObj(id) == static_cast<void*>(obj))
            hmi()->mf_RemoveOleObj(id);
        else
            hmi()->mf_RemoveBlockItem(id);
        // Deleted only once removed, so the schematic holds no dangling pointer in the next case.
        delete obj;
    }
}

} // namespace
