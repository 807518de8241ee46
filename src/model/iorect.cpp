/*
 * Draws, stores, labels and drags one slot on the edge of a sheet. The slot holds no pointer to
 * its item: it shares its id with the item and looks it up in the document each time, while
 * mb_IconPresent records whether the slot counts as filled. Drawing pushes the slot's position
 * onto the item, so the item follows the slot. Dragging asks the sheet for the neighbouring slots,
 * moves this one between them, scrolls the view and then lets the base rectangle deal with the
 * item.
 */
#include "model/iorect.h"

#include "model/blockitem.h"
#include "model/doc.h"
#include "model/fbdbaserect.h"
#include "model/fbdhost.h"
#include "model/fbdwnd.h"
#include "model/labeltext.h"
#include "model/objectdrag.h"
#include "model/viewservices.h"
#include "platform/codepage.h"
#include "platform/fonts.h"
#include "platform/strings.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

using kal::platform::Archive;

KAL_IMPLEMENT_SERIAL(CZNTFbdIoRect, CZNTRect, 0)

CZNTFbdIoRect::CZNTFbdIoRect()
{
    mC_Brush.color = 0xFFFFFF;
}

CZNTFbdIoRect::CZNTFbdIoRect(unsigned letter, unsigned number, const DocRect& rect, CZNTDoc* doc)
    : CZNTRect(rect, doc), mui_Letter(letter), mui_Number(number)
{
    mC_Brush.color = 0xFFFFFF;
}

CZNTFbdIoRect::~CZNTFbdIoRect()
{
    // A slot goes with the item in it.
    if (mb_IconPresent && mp_Doc)
        if (CZNTBlockItem* item = mp_Doc->mfpC_GetBlockItem(mi_ObjectId)) {
            // Taken out of the document before it is deleted, so the map never holds a freed item.
            mp_Doc->mf_RemoveBlockItem(mi_ObjectId);
            delete item;
        }
}

void CZNTFbdIoRect::Serialize(Archive& ar)
{
    // The slot's own three values follow the CZNTShape record; CZNTRect::Serialize is not called.
    // Letter, number and flag must keep this order in both branches.
    CZNTShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << quint32(mui_Letter) << quint32(mui_Number) << qint32(mb_IconPresent);
        return;
    }
    quint32 letter = 0, number = 0;
    qint32 icon = 0;
    ar >> letter >> number >> icon;
    mui_Letter = letter;
    mui_Number = number;
    mb_IconPresent = icon;
}

// A slot has one handle, so the number asked for is ignored and handle 2 of the base class stands
// in. mfC_GetHandleRect must use the same one, or position and rectangle would disagree.
QPoint CZNTFbdIoRect::mfC_GetHandle(int) const { return CZNTDrawObj::mfC_GetHandle(2); }

ZNTCursor CZNTFbdIoRect::mfps_GetHandleCursor(int) const { return ZNTCursor::SizeNS; }

DocRect CZNTFbdIoRect::mfC_GetHandleRect(int, CZNTViewServices* view) const { return CZNTDrawObj::mfC_GetHandleRect(2, view); }

CZNTBlockItem* CZNTFbdIoRect::mfpC_GetItem() const
{
    // Looks up by id alone without regard to mb_IconPresent, so callers that care about the flag
    // test it first.
    return mp_Doc ? mp_Doc->mfpC_GetBlockItem(mi_ObjectId) : nullptr;
}

void CZNTFbdIoRect::mf_Remove()
{
    if (mp_Doc)
        if (CZNTBlockItem* item = mp_Doc->mfpC_GetBlockItem(mi_ObjectId)) {
            mp_Doc->mf_RemoveBlockItem(mi_ObjectId);
            delete item;
        }
    // Cleared even when no item was found, so the flag cannot outlive the item.
    mb_IconPresent = 0;
}

void CZNTFbdIoRect::OnLButtonDblClk(unsigned flags)
{
    if (!mb_IconPresent)
        return;
    if (CZNTBlockItem* item = mfpC_GetItem())
        item->OnLButtonDblClk(flags);
}

QByteArray CZNTFbdIoRect::mfC_GetLabel(bool subSheet, int inputTotal, int outputTotal) const
{
    const char c = subSheet ? 'p' : ' ';
    const bool input = mui_Letter == 'I' || mui_Letter == 'J';
    const int total = input ? inputTotal : outputTotal;
    // Expansion slots are numbered on from the sheet's own slots but labelled from 1: with 8
    // inputs, J number 10 shows as 02. A number not above the total is shown unchanged, and so are
    // the other letters.
    const int number = int(mui_Number) > total && (mui_Letter == 'J' || mui_Letter == 'P') ? int(mui_Number) - total : int(mui_Number);
    if (mui_Letter == 'J' || mui_Letter == 'P') {
        const QByteArray prefix = kal::platform::toCp1251(kal::platform::LoadString(mui_Letter == 'J' ? 61894 : 61895));
        // Padding never cuts: 3 becomes 03, 112 stays 112.
        return prefix + c + QByteArray::number(number).rightJustified(2, '0');
    }
    return QByteArray(1, char(mui_Letter)) + c + QByteArray::number(number).rightJustified(2, '0');
}

// The same place on paper as on screen: the page draws the sheet's units
// with the screen's font proportions, so a label moved for printing would
// run into the output pin stubs beside it.
QPoint CZNTFbdIoRect::mfC_GetLabelPos() const
{
    const DocRect g = mfC_GetItemRect();
    int x;
    switch (mui_Letter) {
    case 'I': x = g.left - 6; break;
    case 'J': x = g.left - 11; break;
    default: x = g.right - 9; break;
    }
    return {x, g.top + 14};
}

void CZNTFbdIoRect::mf_DrawLabel(ZNTPaintContext& dc)
{
    if (!dc.painter)
        return;
    // The totals stay 0 when the sheet is not found; the label is still drawn, with expansion
    // numbers not reduced.
    int inputs = 0, outputs = 0;
    CZNTFbdHost* host = mfpC_FbdHostOf(mp_Doc);
    CFBDWnd* sheet = host ? host->mfpC_GetFbdWnd(mi_WndId) : nullptr;
    if (sheet)
        sheet->mf_GetIoCounts(inputs, outputs);
    QFont font(kal::platform::mapFontFamily(QStringLiteral("Times New Roman")));
    font.setStyleHint(QFont::Serif);
    CZNTLabelText::mf_SetHeight(font, 14);
    const QPoint pos = mfC_GetLabelPos();
    const QString text = kal::platform::fromCp1251(mfC_GetLabel(mi_WndId != 0, inputs, outputs));
    // An input's label ends before its slot. Its place leaves "EI 01" no
    // more room than the text takes at this height, and with whole-pixel
    // font sizes it would run under the slot: a label wider than the room
    // left of its slot is narrowed to it.
    if (mfb_IsInputSlot()) {
        const int room = mC_Rect.left - 1 - pos.x();
        const int width = QFontMetrics(font).horizontalAdvance(text);
        // The stretch is a whole percentage: 25 units of room for a text 30 wide gives 83. It
        // stops at 50, so that a very long text stays readable rather than fitting at any cost.
        if (room > 0 && width > room)
            font.setStretch(std::max(50, 100 * room / width));
    }
    dc.painter->save();
    dc.painter->setFont(font);
    dc.painter->setPen(Qt::black);
    dc.painter->drawText(QRect(pos, QSize(200, 20)), Qt::AlignLeft | Qt::AlignTop, text);
    dc.painter->restore();
}

void CZNTFbdIoRect::mf_Draw(ZNTPaintContext& dc)
{
    CZNTRect::mf_Draw(dc);
    mf_DrawLabel(dc);
    if (mb_IconPresent)
        if (CZNTBlockItem* item = mfpC_GetItem()) {
            // The item's rectangle is set afresh at each drawing, which keeps it centred on a slot
            // that has moved.
            item->mf_SetRect(mfC_GetItemRect());
            item->mf_Draw(dc);
        }
    if (dc.painter) {
        // The handle mark is painted last, on top of the item, and for empty slots too. A slot
        // from 100 to 124 has its centre at 112, so the mark starts at 109.
        const int cx = mC_Rect.left + (mC_Rect.right - mC_Rect.left) / 2;
        dc.painter->fillRect(QRect(cx - 3, mC_Rect.top - 3, 6, 6), Qt::black);
    }
}

void CZNTFbdIoRect::OnMouseMove(CZNTViewServices* view, unsigned, const QPoint& point)
{
    if (!view)
        return;
    // Without capture the pointer is only hovering: the cursor changes and nothing moves. With two
    // or more objects selected the handle is not offered.
    if (!view->mfb_HasCapture()) {
        const int handle = view->mfi_GetSelectedCount() < 2 ? mfi_HitTest(point, view) : 0;
        view->mf_SetCursor(handle ? ZNTCursor::SizeNS : ZNTCursor::Arrow);
        return;
    }
    ZNTObjectDrag* drag = mfp_DragIn(view);
    // Only a drag begun on the handle moves the slot.
    if (!drag || drag->handle == 0)
        return;
    CZNTFbdHost* host = mfpC_FbdHostOf(mp_Doc);
    CFBDWnd* sheet = host ? host->mfpC_GetFbdWnd(mi_WndId) : nullptr;
    if (!sheet || !sheet->mfpC_GetBaseRect())
        return;
    const QList<CZNTFbdIoRect*> column = sheet->mf_GetColumn(mfb_IsInputSlot());
    const qsizetype at = column.indexOf(this);
    if (at < 0)
        return;
    // The limits keep kGap free on both sides. With the upper neighbour ending at 100 and the
    // lower one starting at 200, the slot may lie between 130 and 170. At the packed pitch of 54
    // the two limits are just 24 apart, so the slot cannot move until a neighbour does.
    const int upper = at == 0 ? CZNTFbdBaseRect::kPackedFirstTop : column[at - 1]->mfC_GetRect().bottom + kGap;
    const int lower = at + 1 < column.size() ? column[at + 1]->mfC_GetRect().top - kGap
                                             : sheet->mfpC_GetBaseRect()->mfC_GetRect().bottom - kGap;
    DocRect r = mC_Rect;
    // Only the vertical step counts; the slot stays in its column.
    r.OffsetRect(0, point.y() - drag->last.y());
    if (r.top < upper) {
        r.top = upper;
        r.bottom = upper + kSize;
    }
    // Tested after the upper limit, so the lower one wins if both apply. Both edges are set each
    // time to keep the height at kSize.
    if (r.bottom >= lower) {
        r.bottom = lower;
        r.top = lower - kSize;
    }
    mf_MoveTo(r, view);
    // The pointer's position is noted even when a limit held the slot back, so the slot moves
    // again as soon as the pointer turns round.
    drag->last = point;
    // Keep the slot in sight.
    const DocRect client = view->mfC_GetClientDocRect();
    QPoint scroll = view->mfC_GetScrollPos();
    // Scrolls by just the part that sticks out: a bottom at 410 in a view ending at 400 scrolls by
    // 10.
    if (r.bottom > client.bottom)
        scroll.ry() += r.bottom - client.bottom;
    else if (r.top < client.top)
        scroll.ry() -= client.top - r.top;
    if (scroll != view->mfC_GetScrollPos()) {
        // The shift is measured from the origin before and after, not taken from the scroll asked
        // for, so the drag follows what the view really did.
        const QPoint origin = view->mfC_ScrollOrigin();
        view->mf_SetScrollPos(scroll);
        // The sheet moved under the pointer: the next step counts from where
        // the pointer points now.
        drag->last += view->mfC_ScrollOrigin() - origin;
    }
    // Comes after the slot has its final place and before the views are repainted.
    sheet->mfpC_GetBaseRect()->mf_MoveDraggedSlotItem(this);
    if (mp_Doc)
        mp_Doc->UpdateAllViews();
}
