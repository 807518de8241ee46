/*
 * Draws, prints, stores and edits the title box that sits on top of a sheet's frame. The text is
 * kept as cp1251 bytes beside a title info record; a double click edits both, and Serialize
 * carries them to and from the archive. Drawing and printing share one path: a font gives a width
 * function, the row methods break the text with it, and the rows are painted one line step apart.
 * The box takes its position from the frame, so loading and mf_AlignWithBaseRect between them set
 * its edges.
 */
#include "model/fbdtitlerect.h"

#include "model/services.h"
#include "model/doc.h"
#include "model/fbdbaserect.h"
#include "model/fbdhost.h"
#include "model/fbdwnd.h"
#include "model/viewservices.h"
#include "platform/codepage.h"
#include "platform/strings.h"

#include <QFontMetrics>
#include <QPainter>

using kal::platform::Archive;

KAL_IMPLEMENT_SERIAL(CZNTFbdTitleRect, CZNTRect, 0)

namespace {

// Measures one cp1251 byte at a time, converting it to Unicode first. The metrics are captured by
// value, so the returned function stays usable after the caller's object is gone.
ZNTCharWidth widthsOf(const QFontMetrics& metrics)
{
    return [metrics](quint8 c) { return metrics.horizontalAdvance(QChar(kal::platform::cp1251ToUnicode(c))); };
}
} // namespace


static QByteArray defaultTitle()
{
    return kal::platform::toCp1251(kal::platform::LoadString(32785));
}

CZNTFbdTitleRect::CZNTFbdTitleRect() : mC_Text(defaultTitle())
{
    mC_Pen.widthX = mC_Pen.widthY = 1;
    mC_Brush.color = 0xFFFFFF;
}

CZNTFbdTitleRect::CZNTFbdTitleRect(const DocRect& rect, CZNTDoc* doc) : CZNTRect(rect, doc), mC_Text(defaultTitle())
{
    mC_Pen.widthX = mC_Pen.widthY = 1;
    mC_Brush.color = 0xFFFFFF;
}

void CZNTFbdTitleRect::Serialize(Archive& ar)
{
    CZNTFbdHost* host = mfpC_FbdHostOf(mp_Doc);
    if (ar.IsStoring()) {
        // The stored rectangle is the standard one for the controller
        // series, centred on the frame's top edge; the own one comes back
        // after writing.
        int frameTop = CFBDWnd::kFrameTop;
        // Without a host, sheet or frame the default top stays in use.
        if (CFBDWnd* sheet = host ? host->mfpC_GetFbdWnd(mi_WndId) : nullptr)
            if (sheet->mfpC_GetBaseRect())
                frameTop = sheet->mfpC_GetBaseRect()->mfC_GetRect().top;
        const DocRect own = mC_Rect;
        const bool series1 = mp_Doc && mp_Doc->mfi_Series() == 1;
        // With the frame top at 100 the stored box runs from 80 to 120, and is 320 wide for series
        // 1 or 100 wide otherwise, which includes having no document.
        mC_Rect = DocRect(series1 ? 42 : 192, frameTop - 20, series1 ? 362 : 292, frameTop + 20);
        CZNTShape::Serialize(ar);
        mC_Rect = own;
        ar << mC_Text;
        if (ar.hasVersion200Fields())
            mC_Info.Serialize(ar);
        return;
    }
    CZNTShape::Serialize(ar);
    host = mfpC_FbdHostOf(mp_Doc);
    ar >> mC_Text;
    if (ar.hasVersion200Fields())
        mC_Info.Serialize(ar);
    // Must come before the sheet lookup below, which uses this id to find the frame.
    if (ar.isExchange())
        mi_WndId = mi_UserFuncWndId;
    // Replaces the standard rectangle just read: a frame top of 100 gives a box from 67 to 97,
    // leaving a gap of 3. The right edge is not touched here. When pasting, or without a frame,
    // the box stays as read.
    if (mp_Doc && !mp_Doc->mfb_IsPasting() && host)
        if (CFBDWnd* sheet = host->mfpC_GetFbdWnd(mi_WndId))
            if (sheet->mfpC_GetBaseRect()) {
                const DocRect frame = sheet->mfpC_GetBaseRect()->mfC_GetRect();
                mC_Rect.left = frame.left;
                mC_Rect.top = frame.top - 33;
                mC_Rect.bottom = mC_Rect.top + 30;
            }
}

void CZNTFbdTitleRect::OnMouseMove(CZNTViewServices* view, unsigned, const QPoint&)
{
    if (view)
        view->mf_SetCursor(ZNTCursor::Arrow);
}

void CZNTFbdTitleRect::OnLButtonDblClk(unsigned flags)
{
    CZNTTitleDialogs* dialogs = mp_Doc ? mp_Doc->mfr_Services().mp_TitleDialogs : nullptr;
    if (!dialogs)
        return;
    // The dialog works on copies, so cancelling leaves the title untouched.
    QByteArray text = mC_Text;
    CZNTTitleInfo info = mC_Info;
    if (!dialogs->mfb_EditTitle(flags != 0, text, info))
        return;
    // Compared before the assignments below, which would make the texts equal.
    const bool changed = text != mC_Text || info.mfi_GetModified() == 1;
    mC_Text = text;
    mC_Info = info;
    mf_InvalidateAllViews();
    if (changed && mp_Doc)
        mp_Doc->SetModifiedFlag();
}

// Only the right edge follows the frame; the other three keep their values.
void CZNTFbdTitleRect::mf_AlignWithBaseRect(const DocRect& rect)
{
    if (mC_Rect.right != rect.right)
        mC_Rect.right = rect.right;
}

// Kinds other than 1 and 2 are ignored. The widths take effect in the next mfC_PrintRows call.
void CZNTFbdTitleRect::mf_SetPrintWidth(int kind, int width)
{
    if (kind == 1)
        mi_FirstPrintWidth = width;
    else if (kind == 2)
        mi_FurtherPrintWidth = width;
}

QList<QByteArray> CZNTFbdTitleRect::mfC_ScreenRows(const ZNTCharWidth& width, int fontHeight, int lineStep) const
{
    const DocRect r = mC_Rect.Normalized();
    return ::mfC_ScreenRows(mC_Text, r.Width() - 13, r.Height(), fontHeight, lineStep, width);
}

QList<QByteArray> CZNTFbdTitleRect::mfC_PrintRows(int column, int columns, int width, const ZNTCharWidth& charWidth,
                                                  int fontHeight, int lineStep) const
{
    const DocRect r = mC_Rect.Normalized();
    // Rows from 3 below the top while their bottom stays above the box's bottom.
    int rows = 0;
    // With height 30, font height 12 and step 14, rows at 3 and 17 end at 15 and 29 and count,
    // while one at 31 does not: two rows. A step of zero or less is raised to 1, or the loop would
    // not end.
    for (int y = 3; y + fontHeight < r.Height(); y += std::max(1, lineStep))
        ++rows;
    return ::mfC_PrintRows(mC_Text, column, columns, width, mi_FirstPrintWidth, mi_FurtherPrintWidth, r.Width(), rows,
                           charWidth);
}

void CZNTFbdTitleRect::mf_Draw(ZNTPaintContext& dc)
{
    CZNTRect::mf_Draw(dc);
    // On paper only the box comes from here; mf_PrintTitle supplies the text.
    if (dc.printing || !dc.painter)
        return;
    QPainter* p = dc.painter;
    p->save();
    const QFont font = mfC_DisplayFont(CZNTDoc::mfr_FontOf(mp_Doc));
    p->setFont(font);
    p->setPen(Qt::black);
    const QFontMetrics metrics(font);
    const int step = metrics.height() + metrics.leading();
    const DocRect r = mC_Rect.Normalized();
    mf_DrawRows(p, mfC_ScreenRows(widthsOf(metrics), metrics.height(), step), r.left, r.top, step);
    p->restore();
}

void CZNTFbdTitleRect::mf_PrintTitle(QPainter* painter, int column, int columns, int width, int x, int y)
{
    if (!painter)
        return;
    painter->save();
    const QFont font = mfC_DisplayFont(CZNTDoc::mfr_FontOf(mp_Doc), kMaxPrintFont);
    painter->setFont(font);
    painter->setPen(Qt::black);
    const QFontMetrics metrics(font);
    const int step = metrics.height() + metrics.leading();
    const QList<QByteArray> rows = mfC_PrintRows(column, columns, width, widthsOf(metrics), metrics.height(), step);
    // The same offset of 3 that mfC_PrintRows assumes when it counts the rows that fit.
    int rowY = y + 3;
    for (const QByteArray& row : rows) {
        // The rows are already broken to width, so the rectangle is made very wide to keep it from
        // cutting them.
        painter->drawText(QRect(x + 3, rowY, 10000, step), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          kal::platform::fromCp1251(row));
        rowY += step;
    }
    painter->restore();
}
