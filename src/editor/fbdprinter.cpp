/*
 * Counts the pages of a print job section by section and draws a single page on a painter handed
 * in. mf_CountPages has to run before mf_PrintPage, because it fills mC_Sections, by which a page
 * number is resolved, and runs the icon and connection layouts. For sub-sheets, counting and
 * drawing take their scale from the same extent, so the page drawn matches the page counted while
 * document, device and options stay the same. The text and table helpers also work without a
 * painter, which lets the layout cut long rows by the same line breaks that drawing uses.
 */
#include "editor/fbdprinter.h"

#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/hmibaserect.h"
#include "model/hmidoc.h"
#include "model/virtualdevice.h"
#include "platform/codepage.h"
#include "platform/fonts.h"
#include "platform/strings.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

using namespace kal::editor;

// The base colour and the two zoom fields are left out, since they change how a section looks and
// choose none.
bool ZNTPrintOptions::mfb_AnyContent() const
{
    return mb_PrintConnectInfo || mb_PrintHmiWindow || mb_PrintFbd || mb_PrintFbdTitle || mb_PrintUserFunc ||
           mb_PrintIconInfo;
}

CZNTFBDPrinter::CZNTFBDPrinter(CFBDDoc* doc, const ZNTPrintDevice& device, const ZNTPrintOptions& options)
    : mpC_Doc(doc), mC_Device(device), mC_Options(options), mb_AutoZoom(options.mb_FixedZoom ? 0 : 1)
{
    // The cast relies on the type code checked first. With no partner document, or one of another
    // type, mpC_HmiDoc stays null and the schematic section counts no pages.
    if (doc && doc->mfpC_GetPartnerDoc() && doc->mfpC_GetPartnerDoc()->IsA() == TypeCode::HmiDoc)
        mpC_HmiDoc = static_cast<CHMIDoc*>(doc->mfpC_GetPartnerDoc());
    // The connection information exists on the second series only.
    if (!mfb_SecondSeries())
        mC_Options.mb_PrintConnectInfo = 0;
}

bool CZNTFBDPrinter::mfb_SecondSeries() const
{
    // Series value 1 is the second series. A null document gives false, which also switches the
    // connection information off in the constructor.
    return mpC_Doc && mpC_Doc->mfi_Series() == 1;
}

// ---------------------------------------------------------------- pages and scales

CZNTFBDPrinter::Page CZNTFBDPrinter::mf_PageAt(int extent) const
{
    Page page;
    // The clamped extent is stored first and all three rectangles are derived from it, so they
    // share one unit system.
    page.extent = std::max(1, extent);
    page.area = mfC_DeviceAreaInUnits(mC_Device, page.extent);
    page.margins = mfC_PrintMargins(mC_Device, page.extent);
    page.draw = mf_GetPrintableRect(mC_Device, page.extent);
    return page;
}

int CZNTFBDPrinter::mfi_SheetExtent() const
{
    if (!mb_AutoZoom)
        return mfi_FixedZoomExtent(mC_Options.mi_ZoomPercent);
    // All FBD sheets share the scale that fits the lowest sheet.
    CFBDWnd* sheet = mpC_Doc ? mpC_Doc->mfpC_GetFBDWindow(mpC_Doc->mi_LowestWndId) : nullptr;
    // Sheet 0 stands in when the lowest id has no sheet.
    if (!sheet && mpC_Doc)
        sheet = mpC_Doc->mfpC_GetFBDWindow(0);
    // A null document leaves the sheet null as well and returns here, so the line below may
    // dereference mpC_Doc.
    if (!sheet)
        return kUnitsAt100;
    return mfi_AutoFitExtent(mC_Device, mpC_Doc->mfC_GetBaseRect(sheet->mfi_GetWndId()), false);
}

int CZNTFBDPrinter::mfi_HmiExtent() const
{
    if (!mb_AutoZoom)
        return mfi_FixedZoomExtent(mC_Options.mi_ZoomPercent);
    if (!mpC_HmiDoc)
        return kUnitsAt100;
    return mpC_HmiDoc->mfpC_GetBaseRect() ? mfi_AutoFitExtent(mC_Device, mpC_HmiDoc->mfpC_GetBaseRect()->mfC_GetRect(), true) : kUnitsAt100;
}

void CZNTFBDPrinter::mf_BeginPage(QPainter& painter, const Page& page) const
{
    // The transform has to be set before the clip, because setClipRect reads its rectangle in the
    // units of the transform in force at that moment.
    painter.setTransform(mfC_PageTransform(mC_Device, page.extent));
    if (mb_AutoZoom)
        painter.setClipping(false);
    else
        painter.setClipRect(page.draw.toQRect());
    painter.setFont(mfC_GetPrintFont());
    // Width 0 is a cosmetic pen: it stays one device pixel wide at every scale.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
}

void CZNTFBDPrinter::mf_CountPages()
{
    // Starting from zero lets the count be repeated; userFunc below is a running sum and would
    // otherwise grow with each call.
    mC_Sections = {};
    if (!mpC_Doc)
        return;
    // The sorting comes before mf_LayoutConnectPages further down; sorting after the layout could
    // leave its row positions pointing at other links.
    if (CZNTVirtualDevice* links = mpC_Doc->mfpC_GetVirtualDevice()) {
        links->mf_SortWordDevices();
        links->mf_SortBitDevices();
    }
    mpC_Doc->mf_GetMaxViewID();
    if (mC_Options.mb_PrintIconInfo) {
        mf_CollectIconItems();
        mf_LayoutIconPages();
        mC_Sections.icon = int(mC_IconPages.size());
    }
    // Main sheet and sub-sheets are counted at this one scale. With automatic zoom each of them
    // takes exactly one page, so no page count is computed.
    const Page sheets = mf_PageAt(mfi_SheetExtent());
    if (mC_Options.mb_PrintFbd)
        mC_Sections.fbd = mb_AutoZoom ? 1 : mfi_SheetPages(mpC_Doc->mfpC_GetFBDWindow(0), sheets);
    if (mC_Options.mb_PrintHmiWindow && mpC_HmiDoc)
        mC_Sections.hmi = mb_AutoZoom ? 1 : mfi_CountHmiPages(mf_PageAt(mfi_HmiExtent()));
    if (mC_Options.mb_PrintFbdTitle)
        mC_Sections.title = 1;
    if (mC_Options.mb_PrintUserFunc)
        for (CFBDWnd* sheet : mfC_SubSheets())
            mC_Sections.userFunc += mb_AutoZoom ? 1 : mfi_SheetPages(sheet, sheets);
    if (mC_Options.mb_PrintConnectInfo) {
        mf_LayoutConnectPages();
        mC_Sections.connect = int(mC_ConnectPages.size());
    }
}

void CZNTFBDPrinter::mf_PrintPage(QPainter& painter, int page)
{
    // The page methods change transform, clip, font and pen; the save and the restore at the end
    // keep that from the caller's painter.
    painter.save();
    int index = 0;
    switch (mC_Sections.mfe_SectionOf(page, index)) {
    case ZNTPrintSection::Fbd: mf_PrintSheetPage(painter, mpC_Doc->mfpC_GetFBDWindow(0), index); break;
    case ZNTPrintSection::UserFunc: {
        // Find the sub-sheet of the page by the running page total.
        const Page sheets = mf_PageAt(mfi_SheetExtent());
        // The index is 1-based within the whole sub-sheet section. With sheets of 2 and 3 pages,
        // index 4 is past the first sheet, becomes 2, and prints page 2 of the second. The sheet
        // order and the page counts must be those of mf_CountPages, or the pages shift between
        // sheets.
        for (CFBDWnd* sheet : mfC_SubSheets()) {
            const int pages = mb_AutoZoom ? 1 : mfi_SheetPages(sheet, sheets);
            if (index <= pages) {
                mf_PrintSheetPage(painter, sheet, index);
                break;
            }
            index -= pages;
        }
        break;
    }
    case ZNTPrintSection::Hmi: mf_PrintHmiPage(painter, index); break;
    case ZNTPrintSection::IconInfo: mf_PrintIconInfoPage(painter, index); break;
    case ZNTPrintSection::ConnectInfo: mf_PrintConnectPage(painter, index); break;
    case ZNTPrintSection::Title: mf_PrintTitlePage(painter); break;
    case ZNTPrintSection::None: break;
    }
    painter.restore();
}

void CZNTFBDPrinter::mf_DrawFooter(QPainter& painter, const Page& page, const QString& text) const
{
    painter.save();
    // The footer stands in the bottom margin. Where the margin is too
    // narrow for its place above the paper's edge (a page at 100 % is),
    // it goes just below the picture instead of over its last row.
    QPoint at;
    if (mb_AutoZoom) {
        // The footer keeps its size whatever the scale of the picture.
        const Page full = mf_PageAt(kUnitsAt100);
        painter.setTransform(mfC_PageTransform(mC_Device, full.extent));
        // The larger value is the lower position on the page, so the footer never starts above the
        // line just below the picture.
        at = QPoint(full.area.left + 45, std::max(full.area.bottom - 30, full.draw.bottom + 1));
    } else {
        at = QPoint(page.area.left + 45, std::max(page.area.bottom - 35, page.draw.bottom + 1));
    }
    // With a fixed zoom, mf_BeginPage clips to the picture area, and the footer lies below that,
    // so it would be cut away.
    painter.setClipping(false);
    painter.setFont(mfC_GetPrintFont());
    painter.setPen(Qt::black);
    painter.drawText(QRect(at, QSize(100000, 100)), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.restore();
}

// ---------------------------------------------------------------- fonts and text boxes

QFont CZNTFBDPrinter::mfC_GetPrintFont()
{
    QFont font(kal::platform::mapFontFamily(QStringLiteral("Times New Roman CYR")));
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::Serif);
    // The height 9 is the whole text cell, ascent and descent, as for the
    // program's display font; a pixel size of 9 draws a taller cell.
    constexpr int kHeight = 9;
    constexpr int kProbe = 100;
    font.setPixelSize(kProbe);
    // The cell is measured at 100 pixels and scaled down to 9. A measured cell of 115 gives 900 /
    // 115 = 7.8, truncated to a pixel size of 7. Should the metrics report no height, 9 itself is
    // used.
    const qreal cell = QFontMetricsF(font).height();
    font.setPixelSize(cell > 0 ? std::max(1, int(kHeight * kProbe / cell)) : kHeight);
    return font;
}

namespace {

int charWidth(const QFontMetrics& metrics, char c)
{
    // Each byte is one character in code page 1251, so byte positions in the text can serve as
    // places to break a line.
    return metrics.horizontalAdvance(kal::platform::fromCp1251(QByteArrayView(&c, 1)));
}

// One line of a text box from `pos`; returns the position after it.
qsizetype takeLine(const QFontMetrics& metrics, const QByteArray& text, qsizetype pos, int width, QByteArray& line)
{
    const qsizetype start = pos;
    int sum = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '\n') {
            line = text.mid(start, pos - start);
            // Blanks are trimmed only before a line feed, which also removes the carriage return
            // of a CR LF pair; a line ended by its width keeps them.
            while (!line.isEmpty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t'))
                line.chop(1);
            // The line feed is consumed here. One that follows directly on a line ended by its
            // width therefore yields an empty line of its own.
            return pos + 1;
        }
        // The width is added before the test, so the character that reaches the limit stays on
        // this line. With width 100 and characters of 10, nine give 90, below 92, and the tenth
        // ends the line at 100.
        sum += charWidth(metrics, c);
        ++pos;
        // A box of 8 units or less still moves on: one character a line.
        if (sum >= width - 8)
            break;
    }
    line = text.mid(start, pos - start);
    return pos;
}

} // namespace

int CZNTFBDPrinter::mfi_MeasureWrappedText(const QFontMetrics& metrics, const QByteArray& text, int width)
{
    const int step = metrics.height() + metrics.leading();
    int lines = 0;
    QByteArray line;
    for (qsizetype pos = 0; pos < text.size();) {
        pos = takeLine(metrics, text, pos, width, line);
        ++lines;
    }
    // The 4 is the offset above the first line in mfC_DrawWrappedText, and one spare line is added
    // below. With a step of 10, two lines need 34 and an empty text 14.
    return lines ? 4 + (lines + 1) * step : 4 + step;
}

QByteArray CZNTFBDPrinter::mfC_DrawWrappedText(QPainter* painter, const QFontMetrics& metrics, int x, int y,
                                               const QByteArray& text, int width, int height, bool draw)
{
    // Drawing and measuring run the same loop, so a call without a painter tells exactly what a
    // later drawing call leaves over. With a step and cell height of 10 and a box of 34, lines
    // start at 4 and 14; a third at 24 would reach 34 and is returned as rest.
    const int step = metrics.height() + metrics.leading();
    int top = y + 4;
    qsizetype pos = 0;
    QByteArray line;
    while (pos < text.size()) {
        // A line that would reach the box's bottom is left for the next box.
        if (top + metrics.height() >= y + height)
            break;
        pos = takeLine(metrics, text, pos, width, line);
        if (draw && painter)
            painter->drawText(QRect(x + 3, top, std::max(1, width), step), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                              kal::platform::fromCp1251(line));
        top += step;
    }
    return text.mid(pos);
}

ZNTRuledPiece CZNTFBDPrinter::mfs_LayRows(const QList<ZNTRuledRow>& rows, int first, int y, int limit,
                                          const QFontMetrics& metrics, bool pageEmpty)
{
    ZNTRuledPiece piece;
    piece.first = first;
    int i = first;
    while (i < rows.size()) {
        const ZNTRuledRow& row = rows[i];
        if (y + row.height > limit) {
            // A row whose start does not fit waits for the next page, unless
            // the page is still empty (it would never fit anywhere).
            if (y + row.startHeight > limit && !pageEmpty)
                break;
            // The cut is at least 1, because mfs_LayTable takes a cutHeight above 0 as the sign
            // that the last row was cut.
            const int cut = std::max(1, limit - y);
            piece.cutHeight = cut;
            // A cut row counts as drawn. With y 50, limit 100, and rows of 30 and 40 whose start
            // height is 15, the first ends at 80 and the second is cut to 20; the next page begins
            // after it and gets only its remaining text.
            ++i;
            y = limit;
            break;
        }
        y += row.height;
        // The exemption for an empty page covers just the first row laid on it.
        pageEmpty = false;
        ++i;
        if (y >= limit)
            break;
    }
    piece.end = i;
    piece.yEnd = y;
    Q_UNUSED(metrics);
    return piece;
}

// Lays one table over pages; `firstY` is where its rows start on the first
// page; later pages start at `top` + 50.
namespace {

// The rests of texts not placed in boxes of `height`; empty when all fit.
QList<QByteArray> restsAfter(const QList<QByteArray>& texts, const QList<int>& widths, int height,
                             const QFontMetrics& metrics)
{
    // Texts that fit keep an empty entry, so the rests still line up with their column widths. The
    // list itself is empty only when nothing is left, which is what the callers test.
    QList<QByteArray> rests;
    bool any = false;
    for (qsizetype t = 0; t < texts.size(); ++t) {
        rests.append(CZNTFBDPrinter::mfC_DrawWrappedText(nullptr, metrics, 0, 0, texts[t], widths.value(t), height, false));
        any = any || !rests.back().isEmpty();
    }
    return any ? rests : QList<QByteArray>();
}

int heightOf(const QList<QByteArray>& texts, const QList<int>& widths, const QFontMetrics& metrics)
{
    int height = 0;
    for (qsizetype t = 0; t < texts.size(); ++t)
        height = std::max(height, CZNTFBDPrinter::mfi_MeasureWrappedText(metrics, texts[t], widths.value(t)));
    return height;
}

} // namespace

QList<ZNTRuledPiece> CZNTFBDPrinter::mfs_LayTable(const QList<ZNTRuledRow>& rows, int firstY, int top, int limit,
                                                  const QFontMetrics& metrics)
{
    QList<ZNTRuledPiece> pieces;
    int first = 0;
    QList<QByteArray> carry;
    QList<int> carryWidths;
    int carryHeight = 0;
    int y = firstY;
    // One piece is made even for a table without rows. The cap on the pieces ends the loop where a
    // box too low for a single line hands its text back whole each time.
    do {
        ZNTRuledPiece piece;
        // This piece has no rows, only carried text, so first does not move. The continue still
        // evaluates the loop condition, which ends the table once rows and rests are used up.
        if (!carry.isEmpty() && y + carryHeight >= limit) {
            // A carry-over taller than the page fills it and carries on.
            piece.first = piece.end = first;
            piece.carryIn = carry;
            piece.carryHeight = std::max(1, limit - y);
            piece.yEnd = limit;
            pieces.append(piece);
            carry = restsAfter(carry, carryWidths, piece.carryHeight, metrics);
            carryHeight = heightOf(carry, carryWidths, metrics);
            y = top + 50;
            continue;
        }
        // Rows start below the carried text. The page counts as empty only without such text and
        // at the normal start of a later page; on a first page that starts lower, an unfitting row
        // waits instead of being cut.
        piece = mfs_LayRows(rows, first, y + (carry.isEmpty() ? 0 : carryHeight), limit, metrics,
                            carry.isEmpty() && y == top + 50);
        piece.carryIn = carry;
        piece.carryHeight = carry.isEmpty() ? 0 : carryHeight;
        pieces.append(piece);
        carry.clear();
        carryHeight = 0;
        if (piece.cutHeight > 0) {
            const ZNTRuledRow& row = rows[piece.end - 1];
            carry = restsAfter(row.texts, row.widths, piece.cutHeight, metrics);
            carryWidths = row.widths;
            // The carried box gets what is left of the row plus the top offset of 4, or more if
            // the rests need it. A row of 100 cut at 60 carries at least 44.
            if (!carry.isEmpty())
                carryHeight = std::max(row.height - piece.cutHeight + 4, heightOf(carry, carryWidths, metrics));
        }
        first = piece.end;
        y = top + 50;
    } while ((first < rows.size() || !carry.isEmpty()) && pieces.size() < 100000);
    return pieces;
}

// ---------------------------------------------------------------- names

void CZNTFBDPrinter::mfs_DrawText(QPainter& painter, int x, int y, const QString& text)
{
    painter.drawText(QRect(x, y, 100000, 1000), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

QString CZNTFBDPrinter::mfC_BlockNumber(unsigned number)
{
    return number <= 9 ? QStringLiteral("B0%1").arg(number) : QStringLiteral("B%1").arg(number);
}

QString CZNTFBDPrinter::mfC_SheetFooter(int wndId, int index, int pages) const
{
    using kal::platform::LoadString;
    const QString pageText = LoadString(61794).arg(index).arg(pages);
    if (wndId == 0)
        return LoadString(13132) + pageText;
    // The main sheet has its own name text; the other sheets use one of two resources, depending
    // on whether the id has one digit, followed by the id and the page text.
    return LoadString(wndId <= 9 ? 61795 : 61796) + QStringLiteral("%1 %2").arg(wndId).arg(pageText);
}
