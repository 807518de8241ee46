// Connection information pages (second series): the station number and the
// tables of the bit and word link devices, continued over as many pages as
// they need; the word table may start on the bit table's last page.
#include "editor/fbdprinter.h"

#include "model/blockitem.h"
#include "model/fbddoc.h"
#include "model/virtualdevice.h"
#include "platform/codepage.h"
#include "platform/strings.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

using namespace kal::editor;
using kal::platform::LoadString;

namespace {

// Returns a reference in every case, so callers can loop over the result without a null test.
const CZNTVirtualDevice::PrintList& printList(CFBDDoc* doc, bool words)
{
    // Static because the reference to this empty list must outlive the call when there is no
    // document or no link device.
    static const CZNTVirtualDevice::PrintList none;
    CZNTVirtualDevice* links = doc ? doc->mfpC_GetVirtualDevice() : nullptr;
    if (!links)
        return none;
    return words ? links->mfC_GetWordPrintList() : links->mfC_GetBitPrintList();
}

// The name of the first referable value of a block bound to link slot `slot`.
// An unbound value keeps the slot it last had (or 0), so the flag decides.
QByteArray linkedValueName(CZNTBlockItem* block, int slot)
{
    for (const _paramInfo& value : block->mfC_GetParamInfo())
        if (value.mi_LinkFlag && value.mi_LinkDevice == slot)
            return value.mC_Name;
    return {};
}

} // namespace

// RETENTIVE is tested before REAL, so an icon name containing both takes the first replacement.
// Any other icon name is printed as it stands. The block must not be null; mfC_LinkRows tests for
// that.
QString CZNTFBDPrinter::mfC_LinkTypeName(const CZNTBlockItem* block)
{
    const QByteArray icon = block->mfC_GetIconName();
    unsigned replacement = 0;
    if (icon.contains("RETENTIVE"))
        replacement = 13048;
    else if (icon.contains("REAL"))
        replacement = 13035;
    if (!replacement)
        return kal::platform::fromCp1251(icon);
    return kal::platform::fromCp1251(kal::platform::toUpper1251(kal::platform::toCp1251(LoadString(replacement))));
}

// Gives one row for each print list entry, in the same order, even where the entry has no block.
// mf_DrawLinkTable relies on this when it uses one index for both the rows and the list.
QList<ZNTRuledRow> CZNTFBDPrinter::mfC_LinkRows(bool words, const QFontMetrics& metrics) const
{
    QList<ZNTRuledRow> rows;
    for (const auto& [block, slot] : printList(mpC_Doc, words)) {
        ZNTRuledRow row;
        const QByteArray name = block ? kal::platform::toCp1251(mfC_LinkTypeName(block)) : QByteArray();
        const QByteArray comment = block ? block->mfC_GetComment() : QByteArray();
        row.startHeight = mfi_MeasureWrappedText(metrics, name, 150);
        // The name counts at both widths, so the height is never below startHeight. If the name
        // needs 30 at width 150 and 45 at 125, and the comment 15, startHeight is 30 and the
        // height 45.
        row.height = std::max({row.startHeight, mfi_MeasureWrappedText(metrics, comment, 150),
                               mfi_MeasureWrappedText(metrics, name, 125)});
        row.texts = {name, comment};
        row.widths = {125, 150};
        rows.append(row);
    }
    return rows;
}

// Fills mC_ConnectPages, which mf_PrintConnectPage reads, so it has to run before any of these
// pages is printed.
void CZNTFBDPrinter::mf_LayoutConnectPages()
{
    mC_ConnectPages.clear();
    const Page page = mf_PageAt(kUnitsAt100);
    const QFontMetrics metrics(mfC_GetPrintFont());
    // limit is a height, not a page coordinate; the 30 taken off keeps the rows clear of the
    // footer, which is drawn at B - 30.
    const int T = page.draw.top, limit = page.draw.bottom - page.draw.top - 30;
    const QList<ZNTRuledRow> bits = mfC_LinkRows(false, metrics);
    const QList<ZNTRuledRow> words = mfC_LinkRows(true, metrics);
    // With no links at all there is still one page, carrying the station number and the footer.
    if (bits.isEmpty() && words.isEmpty()) {
        mC_ConnectPages.append(ConnectPage());
        return;
    }
    int wordStart = T + 50;
    bool shared = false;
    if (!bits.isEmpty()) {
        for (const ZNTRuledPiece& piece : mfs_LayTable(bits, T + 50, T, limit, metrics)) {
            ConnectPage p;
            p.hasBits = true;
            p.bits = piece;
            mC_ConnectPages.append(p);
        }
        // A word table follows on the bit table's last page when there is room.
        const int end = mC_ConnectPages.back().bits.yEnd;
        // With T at 40 and the bit table ending at 300, the words start at 410. The stored
        // wordOffset is then 370, the J that the drawing adds to T again.
        if (end < limit && !words.isEmpty()) {
            shared = true;
            wordStart = end + T + 70;
        }
    }
    if (words.isEmpty())
        return;
    QList<ZNTRuledPiece> pieces = mfs_LayTable(words, wordStart, T, limit, metrics);
    // Without a row of its own there the heading would stand alone over
    // the page's footer: the table then starts the next page.
    if (shared && pieces.front().end == pieces.front().first) {
        // The pieces were cut for the lower start on the shared page, so they are laid out afresh
        // from the top. Clearing the flag makes the loop below give the first piece its own page.
        shared = false;
        pieces = mfs_LayTable(words, T + 50, T, limit, metrics);
    }
    // Only the first piece can join the last bit page. Two bit pages and three word pieces make
    // four pages when shared, five when not.
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i == 0 && shared) {
            ConnectPage& last = mC_ConnectPages.back();
            last.hasWords = true;
            last.words = pieces[i];
            last.wordOffset = wordStart - T;
            continue;
        }
        ConnectPage p;
        p.hasWords = true;
        p.words = pieces[i];
        mC_ConnectPages.append(p);
    }
}

void CZNTFBDPrinter::mf_PrintConnectPage(QPainter& painter, int index)
{
    // Page numbers start at 1. One outside the layout returns before a page is begun.
    if (index < 1 || index > mC_ConnectPages.size())
        return;
    const Page page = mf_PageAt(kUnitsAt100);
    mf_BeginPage(painter, page);
    const int L = page.draw.left, T = page.draw.top, B = page.draw.bottom;
    if (index == 1) {
        const CZNTVirtualDevice* links = mpC_Doc->mfpC_GetVirtualDevice();
        mfs_DrawText(painter, L, T + 10, LoadString(61807).arg(links ? links->mui_GetStationNo() : 0));
    }
    const ConnectPage& p = mC_ConnectPages[index - 1];
    if (p.hasBits)
        mf_DrawLinkTable(painter, page, false, p.bits, 50);
    if (p.hasWords)
        mf_DrawLinkTable(painter, page, true, p.words, p.hasBits ? p.wordOffset : 50);
    mfs_DrawText(painter, L, B - 30, LoadString(61539) + LoadString(61794).arg(index).arg(mC_ConnectPages.size()));
}

// J is the distance from the top of the drawing area to the column headings; it grows by the
// height of each row drawn, so all later rows and rules follow from it.
void CZNTFBDPrinter::mf_DrawLinkTable(QPainter& painter, const Page& page, bool words, const ZNTRuledPiece& piece, int J)
{
    const int L = page.draw.left, T = page.draw.top, R = page.draw.right;
    const QFontMetrics metrics(mfC_GetPrintFont());
    // Columns: number, type name box, block number, value (words only),
    // comment box.
    const int numberX = words ? 30 : 25, blockX = words ? 205 : 235, commentX = words ? 335 : 320;
    // Taken before J grows: this is J - 10, the height of the rule above the headings, where the
    // vertical rules start.
    const int rulesTop = J - 50 + 40;
    mfs_DrawText(painter, L, T + J - 25, LoadString(words ? 61753 : 61752));
    mfs_DrawText(painter, L + 20, T + J, LoadString(words ? 61793 : 61792));
    mfs_DrawText(painter, L + 120, T + J, LoadString(61789));
    mfs_DrawText(painter, L + (words ? 200 : 230), T + J, LoadString(61790));
    if (words)
        mfs_DrawText(painter, L + 250, T + J, LoadString(61808));
    mfs_DrawText(painter, L + (words ? 380 : 370), T + J, LoadString(13309));
    painter.drawLine(L, T + J - 10, R - 2, T + J - 10);
    painter.drawLine(L, T + J + 15, R - 2, T + J + 15);

    // The rest of a row cut at the end of the previous page. It is drawn without a number or
    // block, and J moves on so that the next full row starts below it.
    if (!piece.carryIn.isEmpty() && piece.carryHeight > 0) {
        mfC_DrawWrappedText(&painter, metrics, L + commentX, T + J + 20, piece.carryIn.value(1), 150, piece.carryHeight, true);
        mfC_DrawWrappedText(&painter, metrics, L + 70, T + J + 20, piece.carryIn.value(0), 125, piece.carryHeight, true);
        J += piece.carryHeight;
        painter.drawLine(L, T + J + 20, R - 2, T + J + 20);
    }
    // Measured again with the same font as in the layout, so the indexes and heights stored in the
    // piece still fit. The link lists must not change between layout and printing.
    const QList<ZNTRuledRow> rows = mfC_LinkRows(words, metrics);
    const CZNTVirtualDevice::PrintList& list = printList(mpC_Doc, words);
    for (int i = piece.first; i < piece.end && i < list.size(); ++i) {
        const auto& [block, slot] = list[i];
        // Only the last row of a piece can be cut: with end 9 and cutHeight 25, row 8 is drawn 25
        // high and the others in full.
        const int h = (i == piece.end - 1 && piece.cutHeight > 0) ? piece.cutHeight : rows[i].height;
        // Slots are stored from 0 and printed from 1. An entry without a block keeps its number
        // and leaves the other columns blank.
        mfs_DrawText(painter, L + numberX, T + J + 30, QString::number(slot + 1));
        mfC_DrawWrappedText(&painter, metrics, L + 70, T + J + 20, rows[i].texts[0], 125, h, true);
        if (block) {
            mfs_DrawText(painter, L + blockX, T + J + 30, mfC_BlockNumber(block->mfui_GetDeviceNo()));
            if (words)
                mfs_DrawText(painter, L + 235, T + J + 30, kal::platform::fromCp1251(linkedValueName(block, slot)));
        }
        mfC_DrawWrappedText(&painter, metrics, L + commentX, T + J + 20, rows[i].texts[1], 150, h, true);
        J += h;
        painter.drawLine(L, T + J + 20, R - 2, T + J + 20);
    }
    // The vertical rules come last because only now does J give the bottom of the table.
    const QList<int> columns = words ? QList<int>{0, 60, 195, 230, 310} : QList<int>{0, 60, 195, 290};
    for (int x : columns)
        painter.drawLine(L + x, T + rulesTop, L + x, T + J + 20);
    painter.drawLine(R - 2, T + rulesTop, R - 2, T + J + 20);
}
