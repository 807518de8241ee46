/*
 * Shows the schematic in a scrolling window, paints it and turns double clicks into actions on the
 * object hit. Nearly everything goes through the document's base rectangle: the scroll sizes come
 * from it, points snap only across its width, and without it nothing is painted. Painting runs
 * from the base through grid dots and objects to whatever a gesture holds, so later layers cover
 * earlier ones. A double click is turned into document coordinates, hit-tested, then handled
 * differently in edit mode and while the program runs.
 */
#include "editor/hmiview.h"

#include "editor/imagelibrary.h"
#include "model/blockitem.h"
#include "model/comment.h"
#include "model/grid.h"
#include "model/hmibaserect.h"
#include "model/hmidoc.h"
#include "model/messages.h"
#include "model/shape.h"
#include "model/speclcdimg.h"

#include <QPainter>
#include <QPaintEvent>
#include <QTimer>

using namespace kal::editor;

CHMIView::CHMIView(CHMIDoc* doc, QWidget* parent) : CZNTView(doc, parent)
{
    setObjectName(QStringLiteral("ZNTHmiView"));
    setFocusPolicy(Qt::StrongFocus);
    mpC_ImageLibrary = std::make_unique<CZNTImageLibrary>(this);
}

CHMIView::~CHMIView() = default;

CHMIDoc* CHMIView::mfpC_GetHmiDoc() const
{
    // The cast is unchecked and relies on the constructor accepting only a CHMIDoc; a null mp_Doc
    // stays null, which is why callers test the result.
    return static_cast<CHMIDoc*>(mp_Doc);
}

CZNTDrawObj* CHMIView::mfpC_HitTest(QPoint doc) const
{
    CHMIDoc* hmi = mfpC_GetHmiDoc();
    return hmi ? hmi->mfpC_HitTest(doc) : nullptr;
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

QPoint CHMIView::mfC_SnapPoint(QPoint doc) const
{
    const CHMIDoc* hmi = mfpC_GetHmiDoc();
    if (!mfr_Grid().mfb_Snap() || !hmi || !hmi->mfpC_GetBaseRect())
        return doc;
    const DocRect base = hmi->mfpC_GetBaseRect()->mfC_GetRect();
    // Only x is tested, with the left edge excluded and the right included: for a base from 100 to
    // 900, x = 100 comes back unsnapped while 101 and 900 snap.
    if (!(base.left < doc.x() && doc.x() <= base.right))
        return doc;
    return QPoint(mfi_SnapToGrid(doc.x(), mfr_Grid().mi_HorzSpace),
                  mfi_SnapToGrid(doc.y(), mfr_Grid().mi_VertSpace));
}

void CHMIView::OnDraw(QPainter& painter, const DocRect& docClip)
{
    CHMIDoc* doc = mfpC_GetHmiDoc();
    if (!doc || !doc->mfpC_GetBaseRect())
        return;
    ZNTPaintContext dc{&painter, false, docClip};
    dc.drags = mfp_InFlightDrags();
    CZNTHmiBaseRect* base = doc->mfpC_GetBaseRect();
    base->mf_Draw(dc);
    if (mfr_Grid().mb_GridChecked && mfr_Grid().mb_ShowGrid) {
        unsigned on = 0, off = 0, edit = 0;
        if (CZNTDoc* fbd = doc->mfpC_GetPartnerDoc())
            fbd->mf_GetWireClrInfo(on, off, edit);
        painter.save();
        // Width 0 makes a cosmetic pen, so dots stay one pixel at any zoom.
        painter.setPen(QPen(mfC_ColorFromRef(edit), 0));
        for (QPoint dot : mfC_HmiGridDots(base->mfC_GetRect(), mfr_Grid().mi_HorzSpace, mfr_Grid().mi_VertSpace))
            if (docClip.PtInRect(dot))
                painter.drawPoint(dot);
        painter.restore();
    }
    const DocRect clip = docClip.Normalized();
    // The whole viewport, not just the strip being repainted, so an LCD picture outside docClip
    // but still on screen is drawn against the true visible area.
    DocRect shown(0, 0, viewport()->width(), viewport()->height());
    mf_ClientToDoc(shown);
    auto draw = [&](CZNTDrawObj* obj) {
        if (!obj)
            return;
        // The margin of 8 keeps near misses: with clip.left at 100, an object ending at 95 reaches
        // 103 and is drawn, one ending at 91 reaches 99 and is skipped.
        const DocRect r = obj->mfC_GetRect().Normalized().Inflated(8, 8);
        if (r.right < clip.left || r.left > clip.right || r.bottom < clip.top || r.top > clip.bottom) {
            // While a program runs the monitoring reads the controller's LCD
            // only when the picture is on screen: it learns that at every
            // painting, also when it lies out of view.
            if (obj->IsA() == 507 && !mfb_IsEditMode()) {
                ZNTPaintContext outside{&painter, false, shown};
                obj->mf_Draw(outside);
            }
            return;
        }
        obj->mf_Draw(dc);
        if (IsSelected(obj) && !mpC_ImageLibrary->mfb_IsMember(obj))
            obj->mf_DrawHandles(dc);
    };
    // Embedded objects at the bottom, signals and blocks on top.
    for (CZNTDrawObj* obj : doc->mfC_DrawingOrder())
        draw(obj);
    // What a gesture draws is none of the schematic's yet.
    mf_DrawInFlight(dc);
    mf_DrawGroupHandles(painter);
}

QPoint CHMIView::mfC_DocPoint(const QMouseEvent* event) const
{
    QPoint p = event->position().toPoint();
    mf_ClientToDoc(p);
    return p;
}

void CHMIView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!mfpC_GetHmiDoc() || event->button() != Qt::LeftButton) {
        CZNTView::mouseDoubleClickEvent(event);
        return;
    }
    mf_DoubleClickAt(mfC_DocPoint(event), event->modifiers() & Qt::ControlModifier ? 0x8 : 0);
}

void CHMIView::mf_DoubleClickAt(QPoint doc, unsigned flags)
{
    CHMIDoc* hmi = mfpC_GetHmiDoc();
    CZNTDrawObj* obj = hmi ? hmi->mfpC_HitTest(doc) : nullptr;
    if (!obj)
        return;
    if (!mfb_IsEditMode()) {
        if (!dynamic_cast<CZNTBlockItem*>(obj))
            return;
        if (obj->IsA() == TypeCode::Sig) {
            obj->mf_TestDevice();
            return;
        }
        // Timer and remembered object are cleared before the partner check, so they are dropped
        // even when message 13102 ends the call.
        if (mpC_ClickTimer)
            mpC_ClickTimer->stop();
        mi_ClickObjectId = -1;
        // The values live in the diagram's block of the same id.
        const CZNTDoc* fbd = hmi->mfpC_GetPartnerDoc();
        if (!fbd || !fbd->mfpC_GetBlockItem(obj->mfi_GetId())) {
            kal::model::ShowError(13102);
            return;
        }
    }
    // The lambda holds a bare pointer, so obj must still exist when it runs.
    mf_RunGuarded({ZNTEditKind::Dialog, int(obj->IsA())}, [obj, flags] { obj->OnLButtonDblClk(flags); });
}
