/*
 * Keeps a file's content, embedded or linked, as an object on a sheet, and draws it as its picture
 * or as a page icon with its name. The content lives as native bytes in a container item that this
 * object owns; it is parsed from them on demand, and only the decoded picture is kept. A mouse
 * drag runs from press through moves to release on a drag record looked up through the view, and
 * the release decides whether the new place stands or the object is sent back.
 */
#include "model/ole.h"

#include "model/doc.h"
#include "model/hmibaserect.h"
#include "model/hmidoc.h"
#include "model/messages.h"
#include "model/moveoutline.h"
#include "model/objectdrag.h"
#include "model/services.h"
#include "platform/missingservice.h"
#include "model/viewservices.h"

#include <QPainter>
#include <QPolygon>

using kal::platform::Archive;

KAL_IMPLEMENT_SERIAL(CZNTOle, CZNTDrawObj, 0)

CZNTOle::~CZNTOle()
{
    if (mp_Item) {
        mp_Item->mf_SetOwner(nullptr);
        delete mp_Item;
    }
}

void CZNTOle::Serialize(Archive& ar)
{
    CZNTDrawObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar << qint32(mC_Extent.width()) << qint32(mC_Extent.height());
        ar.WriteObject(mp_Item);
        return;
    }
    qint32 cx = 0, cy = 0;
    ar >> cx >> cy;
    mC_Extent = QSize(cx, cy);
    // The cast gives null when the archive held no item, and mf_SetItem then leaves this object
    // empty. The reads must keep the order of the writes above: width, height, item.
    auto* item = dynamic_cast<CZntCntrItem*>(ar.ReadObject(KAL_CLASS(CZntCntrItem)));
    mf_SetItem(item);
}

// Takes ownership of `item` and deletes the one held before. Passing the item already held must
// return early, or it would be deleted and then kept.
void CZNTOle::mf_SetItem(CZntCntrItem* item)
{
    if (mp_Item == item)
        return;
    if (mp_Item) {
        mp_Item->mf_SetOwner(nullptr);
        delete mp_Item;
    }
    mp_Item = item;
    if (mp_Item)
        mp_Item->mf_SetOwner(this);
}

// Parses the native bytes anew at every call, so a change of the item's data shows at once;
// without an item there is no content.
std::optional<ZNTOleContent> CZNTOle::mfo_Content() const
{
    if (!mp_Item)
        return std::nullopt;
    return ZNTOleContent::mfo_Parse(mp_Item->mfC_GetNativeData());
}

void CZNTOle::mf_SetContent(const ZNTOleContent& content)
{
    if (!mp_Item)
        mf_SetItem(new CZntCntrItem(this));
    mp_Item->mf_SetNativeData(content.mfC_Compose());
    mp_Item->mfb_UpdateExtent(content.mfC_Extent(), false);
}

bool CZNTOle::mfb_IsLink() const
{
    const auto content = mfo_Content();
    return content && content->kind == ZNTOleContent::Link;
}

void CZNTOle::mf_OwnerChanged()
{
    auto* hmi = dynamic_cast<CHMIDoc*>(mp_Doc);
    if (!hmi)
        return;
    const DocRect n = mC_Rect.Normalized();
    // The sheet is asked to reach 15 beyond the object: a right edge at 300 asks for 315. The
    // scroll size below adds another 15 to whatever base rectangle results.
    hmi->mf_EnlargeBaseRect(n.right + 15, n.bottom + 15);
    hmi->UpdateAllViews();
    // The first view scrolls over the whole of the grown sheet.
    for (CZNTViewServices* view : hmi->mf_GetViews()) {
        const DocRect base = hmi->mfC_GetBaseRect(mi_WndId);
        view->mf_SetScrollSizes(view->mfC_DocSizeToDevice(QSize(base.right + 15, base.bottom + 15)));
        break;
    }
}

void CZNTOle::mf_RefreshPicture() const
{
    const QByteArray native = mp_Item ? mp_Item->mfC_GetNativeData() : QByteArray();
    // Unchanged bytes keep the decoded picture, which spares a decode at every paint. A link is
    // decoded again each time even when its bytes are the same.
    if (native == mC_PictureOf && !(mfb_IsLink()))
        return;
    mC_PictureOf = native;
    const auto content = ZNTOleContent::mfo_Parse(native);
    mC_Picture = content ? content->mfC_Image() : QImage();
}

void CZNTOle::mf_Draw(ZNTPaintContext& dc)
{
    QPainter* p = dc.painter;
    if (!p)
        return;
    const DocRect n = mC_Rect.Normalized();
    const QRect r = n.toQRect();
    p->save();
    if (mfb_IsDraggedIn(dc)) {
        mf_DrawMoveOutline(p, mC_Rect);
        p->restore();
        return;
    }
    mf_RefreshPicture();
    const auto content = mfo_Content();
    if (!mC_Picture.isNull()) {
        p->drawImage(r, mC_Picture);
    } else if (content) {
        // Any other file: a page with a folded corner over its name.
        const int side = std::min({32, r.width(), r.height()});
        // The icon is 3/4 as wide as high and centred across. In a 100 x 60 rectangle, side is 32,
        // w 24 and fold 8, so the page starts 38 from the left and the name gets the 26 left below
        // it.
        const int x = r.left() + (r.width() - side * 3 / 4) / 2, y = r.top() + 2, w = side * 3 / 4, fold = side / 4;
        p->setPen(QPen(Qt::black, 0));
        p->setBrush(Qt::white);
        p->drawPolygon(QPolygon({QPoint(x, y), QPoint(x + w - fold, y), QPoint(x + w, y + fold), QPoint(x + w, y + side),
                                 QPoint(x, y + side)}));
        p->drawPolyline(QPolygon({QPoint(x + w - fold, y), QPoint(x + w - fold, y + fold), QPoint(x + w, y + fold)}));
        p->drawText(QRect(r.left(), r.top() + side + 2, r.width(), std::max(0, r.height() - side - 2)),
                    Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere, content->name);
    }
    if (!dc.printing) {
        // A link has a dotted frame, an embedded object a solid one.
        QPen frame(Qt::black, 1, mfb_IsLink() ? Qt::DotLine : Qt::SolidLine);
        frame.setCosmetic(true);
        p->setPen(frame);
        p->setBrush(Qt::NoBrush);
        // A one-wide outline covers one pixel more than its rectangle's size, so the rectangle is
        // shrunk by one to keep the frame inside the object.
        p->drawRect(r.adjusted(0, 0, -1, -1));
    }
    p->restore();
}

void CZNTOle::OnLButtonDown(CZNTViewServices* view, unsigned flags, const QPoint& point)
{
    if (ZNTObjectDrag* drag = mfp_TrackPress(view, point)) {
        // A handle dragged keeps its resize cursor through the moves.
        if (drag->handle != 0)
            view->mf_SetMovingFlag(true);
        // Set at the press already, not at the first move. The moving flag above is set only for a
        // handle, and OnMouseMove reads it to leave the resize cursor alone.
        drag->dragging = true;
    }
    CZNTDrawObj::OnLButtonDown(view, flags, point);
}

void CZNTOle::OnMouseMove(CZNTViewServices* view, unsigned flags, const QPoint& point)
{
    ZNTObjectDrag* drag = view ? mfp_StartMouseDrag(view, point) : nullptr;
    if (!drag)
        return;
    mf_TrackMove(view, *drag, point);
    // Every step counts as a change of the embedded object.
    if (mp_Doc)
        mp_Doc->SetModifiedFlag();
    if (!view->mfb_GetMovingFlag())
        view->mf_SetCursor(ZNTCursor::Arrow);
}

void CZNTOle::OnLButtonUp(CZNTViewServices* view, unsigned flags, const QPoint& point)
{
    ZNTObjectDrag untaken;
    ZNTObjectDrag& drag = mfr_DragIn(view, untaken);
    // Read before the rectangle is normalized: swapping its edges would make the same handle
    // number name another corner. The drag's end thus becomes the handle's real place, not the
    // pointer's.
    if (drag.handleMoved)
        drag.last = mfC_GetHandle(drag.handle);
    mC_Rect.NormalizeRect();
    // Cleared before the redraws below, so that they no longer find the object in a drag and paint
    // only its outline.
    drag.dragging = false;
    mb_SentBack = 0;
    // An object dropped outside the base rectangle is reported and sent back using the points in
    // `drag`, so the record must be complete by now. Only a place that stands is marked as a
    // modification here.
    if (mfb_IsOutOfBaseRect()) {
        kal::model::ShowError(13082);
        mb_SentBack = 1;
        mfb_TrackSendBack(view, drag);
    } else {
        if (view)
            view->mfi_InvalidateObj(this);
        if (mp_Doc)
            mp_Doc->SetModifiedFlag();
    }
    if (mp_Doc)
        mp_Doc->UpdateAllViews();
    CZNTDrawObj::OnLButtonUp(view, flags, point);
    if (view)
        view->mf_SetCursor(ZNTCursor::Arrow);
}

void CZNTOle::OnLButtonDblClk(unsigned flags)
{
    // Without a document there is no opener either; the null goes to RequireService, whose answer
    // decides whether the content is opened.
    CZNTSchematicServices* open = mp_Doc ? mp_Doc->mfr_Services().mp_Schematic : nullptr;
    if (kal::platform::RequireService(open, "embedded-object opener"))
        open->mf_OpenObjectContent(this, (flags & 0x8) != 0);
    // Opening the object in its application may have changed the main
    // window's title.
    if (mp_Doc)
        mp_Doc->mf_SetMainWindowTitle();
}

void CZNTOle::mf_Remove()
{
    // Deletes the item now and clears the pointer, so the destructor later finds nothing left to
    // delete.
    mf_SetItem(nullptr);
    CZNTDrawObj::mf_Remove();
}
