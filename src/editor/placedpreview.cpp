// The object a placing's press made, held by the placing until its release
// puts it into the program: numbered as it will be, painted by the view,
// and none of the program's meanwhile.
#include "editor/zntview.h"

#include "editor/editstate.h"
#include "model/blockitem.h"
#include "model/doc.h"
#include "model/messages.h"
#include "model/programdata.h"

bool CZNTView::mfb_HoldPlaced(CZNTBlockItem* made, unsigned numberedBy, ZNTPlacingEnds ends, CZNTFbdIoRect* slot)
{
    ZNTPlacing* placing = mfp_InFlight<ZNTPlacing>();
    if (!placing) {
        delete made;
        return false;
    }
    placing->preview.reset(made);
    placing->numberedBy = numberedBy;
    placing->slot = slot;
    placing->ends = ends;
    mr_Edit.mf_SetPaletteId(0);
    viewport()->update();
    return true;
}

bool CZNTView::mfb_TakePlacedNumber(unsigned numberedBy, const CZNTBlockItem& made)
{
    if (!numberedBy)
        return true;
    const ZNTNextIds before = mp_Doc->mfr_ProgramData().mfC_NextIds();
    if (mp_Doc->mfi_CreateBlockItemsId(numberedBy, 0, nullptr) == made.mfi_GetId())
        return true;
    // Nothing hands out a number between a press and its release; should
    // anything have, the object would clash with what took it.
    mp_Doc->mfr_ProgramData().mf_PutBackNextIds(before);
    kal::model::ShowError(13161);
    return false;
}
