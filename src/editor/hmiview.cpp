#include "editor/hmiview.h"

#include "model/blockitem.h"
#include "model/grid.h"
#include "model/hmibaserect.h"
#include "model/hmidoc.h"
#include "model/messages.h"
#include "model/shape.h"

#include <QMouseEvent>
#include <QPainter>

using namespace kal::editor;

CHMIView::CHMIView(CHMIDoc* doc, QWidget* parent) : CZNTView(doc, parent)
{
    setObjectName(QStringLiteral("ZNTHmiView"));
}

CHMIDoc* CHMIView::mfpC_GetHmiDoc() const
{
    return static_cast<CHMIDoc*>(mp_Doc);
}

void CHMIView::OnInitialUpdate()
{
    CZNTView::OnInitialUpdate();
    if (CHMIDoc* doc = mfpC_GetHmiDoc(); doc && doc->mfpC_GetBaseRect())
        mf_SetScrollSizes(mfC_HmiInitialScrollSize(doc->mfpC_GetBaseRect()->mfC_GetRect()));
}

void CHMIView::mf_FitScrollToBase()
{
    if (CHMIDoc* doc = mfpC_GetHmiDoc(); doc && doc->mfpC_GetBaseRect())
        mf_SetScrollSizes(mfC_HmiFitScrollSize(doc->mfpC_GetBaseRect()->mfC_GetRect(), mfi_GetZoomPercent()));
}

void CHMIView::OnDraw(QPainter& painter, const DocRect& docClip)
{
    CHMIDoc* doc = mfpC_GetHmiDoc();
    if (!doc || !doc->mfpC_GetBaseRect())
        return;
    ZNTPaintContext dc{&painter, false, docClip};
    CZNTHmiBaseRect* base = doc->mfpC_GetBaseRect();
    base->mf_Draw(dc);
    if (CZNTGrid::mb_GridChecked.load() && CZNTGrid::mb_ShowGrid.load()) {
        unsigned on = 0, off = 0, edit = 0;
        if (CZNTDoc* fbd = doc->mfpC_GetPartnerDoc())
            fbd->mf_GetWireClrInfo(on, off, edit);
        painter.save();
        painter.setPen(QPen(mfC_ColorFromRef(edit), 0));
        for (QPoint dot : mfC_HmiGridDots(base->mfC_GetRect(), CZNTGrid::mi_HorzSpace.load(), CZNTGrid::mi_VertSpace.load()))
            if (docClip.PtInRect(dot))
                painter.drawPoint(dot);
        painter.restore();
    }
    // Signals and blocks lie on top of everything else.
    if (CZNTBlockMap* items = doc->mf_GetBlockItemsMap())
        for (const auto& entry : *items)
            if (entry.value) {
                entry.value->mf_Draw(dc);
                if (IsSelected(entry.value))
                    entry.value->mf_DrawHandles(&painter);
            }
}

QPoint CHMIView::mfC_DocPoint(const QMouseEvent* event) const
{
    QPoint p = event->position().toPoint();
    mf_ClientToDoc(p);
    return p;
}

void CHMIView::mousePressEvent(QMouseEvent* event)
{
    CHMIDoc* doc = mfpC_GetHmiDoc();
    CZNTHmiBaseRect* base = doc ? doc->mfpC_GetBaseRect() : nullptr;
    if (base && event->button() == Qt::LeftButton && base->mfi_HitTestEdge(this, mfC_DocPoint(event)) != 0) {
        base->OnLButtonDown(this, 0, mfC_DocPoint(event));
        return;
    }
    CZNTView::mousePressEvent(event);
}

void CHMIView::mouseMoveEvent(QMouseEvent* event)
{
    CHMIDoc* doc = mfpC_GetHmiDoc();
    if (CZNTHmiBaseRect* base = doc ? doc->mfpC_GetBaseRect() : nullptr) {
        base->OnMouseMove(this, 0, mfC_DocPoint(event));
        if (base->mfb_IsOnResizeEdge() || mfb_HasCapture())
            return;
    }
    CZNTView::mouseMoveEvent(event);
}

void CHMIView::mouseReleaseEvent(QMouseEvent* event)
{
    CHMIDoc* doc = mfpC_GetHmiDoc();
    CZNTHmiBaseRect* base = doc ? doc->mfpC_GetBaseRect() : nullptr;
    if (base && event->button() == Qt::LeftButton && mfb_HasCapture()) {
        base->OnLButtonUp(this, 0, mfC_DocPoint(event));
        return;
    }
    CZNTView::mouseReleaseEvent(event);
}

void CHMIView::mouseDoubleClickEvent(QMouseEvent* event)
{
    CHMIDoc* doc = mfpC_GetHmiDoc();
    if (!doc || event->button() != Qt::LeftButton) {
        CZNTView::mouseDoubleClickEvent(event);
        return;
    }
    CZNTDrawObj* obj = doc->mfpC_HitTest(mfC_DocPoint(event));
    if (!obj)
        return;
    if (!CZNTDoc::mfb_IsEditMode()) {
        if (!dynamic_cast<CZNTBlockItem*>(obj))
            return;
        if (obj->IsA() == TypeCode::Sig) {
            obj->mf_TestDevice();
            return;
        }
        // The values live in the diagram's block of the same id.
        const CZNTDoc* fbd = doc->mfpC_GetPartnerDoc();
        if (!fbd || !fbd->mfpC_GetBlockItem(obj->mfi_GetId())) {
            kal::model::ShowError(13102);
            return;
        }
    }
    obj->OnLButtonDblClk(0);
}
