#include "model/speclcdimg.h"

#include "model/charcodeconv.h"
#include "model/doc.h"
#include "model/grid.h"
#include "model/labeltext.h"
#include "model/moveoutline.h"
#include "model/objectdrag.h"
#include "model/lcdkeystrip.h"
#include "model/viewservices.h"
#include "platform/codepage.h"

#include <QPainter>

using kal::platform::Archive;

KAL_IMPLEMENT_SERIAL(CZNTSpecLCDImg, CZNTShape, 0)

CZNTSpecLCDImg::CZNTSpecLCDImg(const DocRect& rect, CZNTDoc* doc, int background)
    : CZNTShape(rect, doc), mi_Background(background)
{
    mf_SetPenWidth(5);
    mf_SetLineColor(0xC0C0C0);
    // Made as it is shown, so that painting has nothing to put right in
    // what the file keeps.
    mC_Brush.color = mfui_BackgroundColor();
    mC_SavedRect = DocRect(rect.left, rect.top, rect.left + kWidth1, rect.top + kHeight);
    mC_SavedRect = mfC_LcdArea();
    mC_Rect = mC_SavedRect;
}

void CZNTSpecLCDImg::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        // The key strip only widens the picture while it is shown.
        mf_FollowPosition();
        mC_Rect = mC_SavedRect;
        CZNTShape::Serialize(ar);
        ar << mfC_GetLCDText();
        return;
    }
    CZNTShape::Serialize(ar);
    QByteArray text;
    ar >> text;
    {
        std::lock_guard lock(mC_TextLock);
        mC_Text = text;
    }
    mi_Background = 1;
    mC_SavedRect = mC_Rect;
}

void CZNTSpecLCDImg::mf_SetLCDText(const QByteArray& controllerText)
{
    QByteArray text = controllerText.left(255);
    if (!CZNTCharCodeConv().mfb_ConvRKCodeToWinCode(text))
        text = controllerText;
    std::lock_guard lock(mC_TextLock);
    mC_Text = text;
}

QByteArray CZNTSpecLCDImg::mfC_GetLCDText() const
{
    std::lock_guard lock(mC_TextLock);
    return mC_Text;
}

void CZNTSpecLCDImg::mf_FollowPosition()
{
    // The key strip grows the picture only to the right and downwards, so
    // the LCD area always starts at the picture's top-left corner.
    mC_SavedRect.OffsetRect(mC_Rect.TopLeft() - mC_SavedRect.TopLeft());
}

void CZNTSpecLCDImg::mf_Draw(ZNTPaintContext& dc)
{
    QPainter* p = dc.painter;
    mf_FollowPosition();
    // Painting shows the state; it never changes what the file keeps: the
    // light's colour and the series' width are the picture's, not stored.
    const unsigned background = mfui_BackgroundColor();
    if (!p)
        return;
    p->save();
    if (mfb_IsDraggedIn(dc)) {
        mf_DrawMoveOutline(p, mC_Rect);
        p->restore();
        return;
    }
    if (!mfb_IsEditMode()) {
        const DocRect n = mC_Rect.Normalized();
        const DocRect& v = dc.visibleRect;
        mb_Visible = (n.right > v.left && n.left < v.right && n.bottom > v.top && n.top < v.bottom) ? 1 : 0;
    }
    const int width = mfi_LcdWidth();
    mC_Rect.right = mC_Rect.left + width;
    const QColor fill = mfC_ColorFromRef(background);
    const int w = std::max(1, mC_Pen.widthX);
    QPen frame(mfC_ColorFromRef(mC_Pen.color), w);
    frame.setJoinStyle(Qt::MiterJoin);
    p->setPen(frame);
    p->setBrush(fill);
    const double inset = w / 2.0;
    p->drawRect(QRectF(mC_Rect.left + inset, mC_Rect.top + inset, width - w, kHeight - w));
    mf_DrawCells(p, fill, mfC_GetLCDText());
    mf_UpdateNavigation(p);
    p->restore();
}

DocRect CZNTSpecLCDImg::mfC_LcdArea() const
{
    DocRect area = mC_SavedRect;
    area.right = area.left + mfi_LcdWidth();
    return area;
}

const QFont& CZNTSpecLCDImg::mfC_LcdFont()
{
    return CZNTLabelText::mfC_LcdFont(16);
}

void CZNTSpecLCDImg::mf_DrawCells(QPainter* p, const QColor& fill, const QByteArray& text) const
{
    const int columns = mfi_Columns();
    p->setFont(mfC_LcdFont());
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < columns; ++c) {
            const int x = mC_Rect.left + 9 + 18 * c, y = mC_Rect.top + 5 + 18 * r;
            const QRect cell(x - 4, y, 18, 18);
            p->setPen(QPen(Qt::black, 0));
            p->setBrush(fill);
            p->drawRect(cell.adjusted(0, 0, -1, -1));
            const int i = r * columns + c;
            if (i >= text.size() || text[i] == ' ')
                continue;
            p->drawText(QRect(x, y + 2, 14, 16), Qt::AlignLeft | Qt::AlignTop, kal::platform::fromCp1251(text.mid(i, 1)));
        }
}

void CZNTSpecLCDImg::OnLButtonDown(CZNTViewServices* view, unsigned flags, const QPoint& point)
{
    if (mfb_IsEditMode()) {
        // The picture is only moved: no handle is taken.
        if (ZNTObjectDrag* drag = mfp_BeginDragIn(view)) {
            drag->mf_NotePress(point);
            if (mfr_Grid().mfb_Snap()) {
                drag->downCorner = mC_Rect.TopLeft();
                drag->snapPending = true;
            }
        }
        if (view)
            view->mf_SetCursor(ZNTCursor::Arrow);
    } else if (const ZNTLcdKey* key = mfb_ShowsKeyStrip() ? CZNTLcdKeyStrip::mfpC_KeyAt(point - QPoint(mC_SavedRect.left, mC_SavedRect.bottom)) : nullptr) {
        mf_OnKey(key->signal);
    }
    CZNTDrawObj::OnLButtonDown(view, flags, point);
}

void CZNTSpecLCDImg::OnLButtonUp(CZNTViewServices* view, unsigned flags, const QPoint& point)
{
    CZNTShape::OnLButtonUp(view, flags, point);
    // Sent back from outside the picture: the panel is shown where it came
    // back to, not where the drag let it go.
    if (mfb_IsPutBack())
        mC_SavedRect = mC_Rect;
}

void CZNTSpecLCDImg::OnMouseMove(CZNTViewServices* view, unsigned flags, const QPoint& point)
{
    ZNTObjectDrag* drag = view && view->mfb_HasCapture() && mfb_IsEditMode() ? mfp_DragIn(view) : nullptr;
    if (drag && drag->mfb_PointerLeftPress(point)) {
        drag->dragging = true;
        drag->handle = 0;
        mf_TrackMove(view, *drag, point);
        if (mp_Doc)
            mp_Doc->SetModifiedFlag();
        mC_SavedRect = mC_Rect;
    }
    CZNTDrawObj::OnMouseMove(view, flags, point);
}
