// The views' side of the display manager: the objects it makes, and the
// double click on the FBD view's display-manager button that opens it.
#include "blocks/display/display.h"
#include "editor/dispmanagerdlg.h"
#include "editor/fbdview.h"
#include "editor/viewgeometry.h"
#include "editor/zntview.h"
#include "model/controldisplay.h"
#include "model/dispmanager.h"
#include "model/fbddoc.h"
#include "model/fbdbaserect.h"
#include "model/fbdtitlerect.h"
#include "model/fbdwnd.h"

using namespace kal::editor;

// Kind 1 gives a control display, kind 2 a display block tied to screen `cdp`, and other kinds
// give null. The block is not entered in the document here; that is left to the caller.
CZNTBlockItem* CZNTView::mfpC_CreateCDPOrDPObj(unsigned, unsigned number, int, int kind, CZNTView*, unsigned cdp)
{
    CZNTBlockItem* made = nullptr;
    if (kind == 1)
        made = new CZNTControlDisplay(QPoint(0, 0), number, mp_Doc);
    else if (kind == 2)
        made = new CZNTFuncDisplay(QPoint(0, 0), number, mp_Doc, cdp);
    if (made)
        made->mf_SetWndId(CFBDDoc::kDispManagerWndId);
    return made;
}

// TRUE means the click hit the button and the dialog ran, even if the user gave it up; FALSE means
// nothing was opened.
bool CFBDView::mfb_OpenDisplayManagerAt(QPoint doc)
{
    CFBDWnd* sheet = mfpC_GetCurFbdWnd();
    auto* fbd = dynamic_cast<CFBDDoc*>(mp_Doc);
    if (!fbd || fbd->mfi_Series() != 1 || mi_CurWndId != 0 || !sheet || !sheet->mfpC_GetBaseRect()
        || !sheet->mfpC_GetTitleRect())
        return false;
    const DocRect button = mfC_DispMgrButtonRect(sheet->mfpC_GetBaseRect()->mfC_GetRect(),
                                                 sheet->mfpC_GetTitleRect()->mfC_GetRect().top);
    if (!button.Normalized().PtInRect(doc))
        return false;
    {
        // The dialog works on the item's own table, and the document takes the used rows over only
        // when the run answers TRUE. The braces end the item before the view is redrawn.
        CZNTDisplayManager item(QPoint(0, 0), this, fbd);
        if (CZNTDisplayManagerDlg::mfb_Run(item))
            fbd->mf_GetDispManagerTable().mf_TakeUsedRows(item.mC_Table);
    }
    mf_InvalidateAll();
    viewport()->repaint();
    return true;
}
