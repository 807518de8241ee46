// The schematic document's LCD panel picture.
#include "model/hmidoc.h"

#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/grid.h"
#include "model/services.h"
#include "model/speclcdimg.h"
#include "model/viewservices.h"

CZNTSpecLCDImg* CHMIDoc::mfpC_GetSpecLCDImg() const
{
    // The picture is kept among the ordinary shapes with no pointer of its own, so it is found by
    // its class. The cost grows with the number of shapes.
    for (const auto& e : mC_Shapes)
        if (auto* lcd = dynamic_cast<CZNTSpecLCDImg*>(e.value))
            return lcd;
    return nullptr;
}

CZNTSpecLCDImg* CHMIDoc::mf_InsertSpecLCDImg()
{
    // A second call returns null, not the picture already there, so a caller that needs the
    // existing one has to use mfpC_GetSpecLCDImg.
    if (mfpC_GetSpecLCDImg())
        return nullptr;
    // Also offered while the controller runs, outside any guarded edit.
    for (CZNTViewServices* view : mf_GetViews())
        view->mf_ClearUndoBuffer();
    const QPoint at = mfr_Grid().mb_GridChecked ? QPoint(mfr_Grid().mi_HorzSpace, mfr_Grid().mi_VertSpace)
                                                : QPoint(10, 10);
    // Only the corner is given: with grid spacing 8 by 8 the rectangle passed is (8, 8, 8, 8),
    // without width or height.
    auto* lcd = new CZNTSpecLCDImg(DocRect(at.x(), at.y(), at.x(), at.y()), this, 1);
    lcd->mf_SetWndId(-1);
    const int id = mfi_CreateShapeId();
    // The object must carry the same id as its key in the shape map.
    lcd->mf_SetId(id);
    mf_AddShape(id, lcd);
    SetModifiedFlag();
    UpdateAllViews();
    return lcd;
}

void CHMIDoc::mf_OfferSpecLCDImg()
{
    const CZNTDoc* fbd = mfpC_GetPartnerDoc();
    if (!fbd || mfpC_GetSpecLCDImg())
        return;
    bool hasDisplay = false;
    for (const auto& e : *fbd->mf_GetBlockItemsMap())
        if (e.value && e.value->IsA() == TypeCode::Display)
            hasDisplay = true;
    if (!hasDisplay)
        return;
    CZNTSchematicServices* ask = mfr_Services().mp_Schematic;
    // With nobody to ask, or after "don't ask again", the last answer stands; it starts as 1, so a
    // document never asked about gets the picture.
    if (!mb_LCDAskDone && ask) {
        bool dontShow = false;
        mb_InsertLCDImage = ask->mfi_AskInsertSpecLCDImg(dontShow);
        mb_LCDAskDone = dontShow ? 1 : 0;
    }
    if (mb_InsertLCDImage == 1)
        mf_InsertSpecLCDImg();
}

void CHMIDoc::mf_ResetSpecLCDImg()
{
    if (CZNTSpecLCDImg* lcd = mfpC_GetSpecLCDImg())
        lcd->mf_Reset();
}
