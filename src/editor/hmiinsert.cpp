// Inserting into the schematic: an object from a file (embedded or linked)
// and opening it in the desktop's application.
#include "editor/viewdialogs.h"
#include "editor/hmiview.h"

#include "editor/oleeditcopies.h"
#include "editor/undobuffer.h"
#include "model/grid.h"
#include "model/hmidoc.h"
#include "model/ole.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>


// The document stays untouched until a file has been chosen and its content read; each failure
// before that returns without a message from here and before the wait cursor is set.
void CHMIView::OnInsertObject()
{
    CHMIDoc* hmi = mfpC_GetHmiDoc();
    if (!hmi)
        return;
    QString path;
    bool link = false;
    CZNTViewDialogs* dialogs = mfp_Dialogs();
    const bool chosen = dialogs && dialogs->mfb_AskObjectFile(this, path, link);
    if (!chosen)
        return;
    const auto content = ZNTOleContent::mfo_FromFile(path, link);
    if (!content)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // One grid cell, or 15 pixels, in from the view's top left corner. The point is in window
    // coordinates until the conversion below, so the object lands in the part of the sheet now
    // scrolled into view.
    QPoint at = mfr_Grid().mb_GridChecked ? QPoint(mfr_Grid().mi_HorzSpace, mfr_Grid().mi_VertSpace)
                                          : QPoint(15, 15);
    mf_ClientToDoc(at);
    auto* ole = new CZNTOle(DocRect(at.x(), at.y(), at.x(), at.y()), hmi);
    ole->mf_SetWndId(-1);
    const int id = hmi->mfi_CreateShapeId();
    ole->mf_SetId(id);
    hmi->mf_AddOleObj(id, ole);
    ole->mf_SetContent(*content);
    hmi->SetModifiedFlag();
    // The step is opened before the object is recorded, so that the insertion is undone by itself.
    mf_StartUndoStep();
    mpC_UndoBuffer->mf_AddNewObject(ole);
    mf_FitScrollToBase();
    hmi->UpdateAllViews();
    QApplication::restoreOverrideCursor();
}
