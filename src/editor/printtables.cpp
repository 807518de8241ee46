// Text pages of a printout: the icon information table, continued over as
// many pages as it needs, and the title page with the program's details.
#include "editor/fbdprinter.h"

#include "appstate/zntapp.h"
#include "model/blockitem.h"
#include "model/fbddoc.h"
#include "model/fbdtitlerect.h"
#include "model/fbdwnd.h"
#include "model/hmibaserect.h"
#include "model/hmidoc.h"
#include "model/textwrap.h"
#include "platform/codepage.h"
#include "platform/fonts.h"
#include "platform/strings.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

using namespace kal::editor;
using kal::platform::LoadString;

namespace {

// Display-manager numbers in use: the control displays of the used rows and
// the display blocks of their cells, read while a cell is in use.
template <class Visit>
void forEachDisplayNumber(const ZNTDispManagerTable& table, Visit visit)
{
    // The stored row count is held between 0 and the rows really present, so a negative or too
    // large count cannot index past the array.
    const size_t rows = std::min<size_t>(size_t(std::max(0, table.mi_RowCount)), table.mC_Rows.size());
    for (size_t r = 0; r < rows; ++r) {
        const ZNTDispManagerRow& row = table.mC_Rows[r];
        if (!row.mi_Used)
            continue;
        visit(row.mi_CDPNum);
        // The first cell whose flag is not 1 ends the row: with flags 1, 1, 0, 1 only the first
        // two display numbers are visited.
        for (size_t c = 0; c < row.mC_Cells.size() && row.mC_Cells[c].mi_Used == 1; ++c)
            visit(row.mC_Cells[c].mi_DisplayNo);
    }
}

} // namespace

// ---------------------------------------------------------------- the item list

int CZNTFBDPrinter::mfi_GetMaxBlockNumber() const
{
    // Stays 0 when neither document holds a B item, and the caller's loop from 1 then does not run
    // at all.
    int highest = 0;
    // The casts give both pointers one common type, which the braced list needs. Either document
    // may be null and is then skipped.
    for (const CZNTDoc* doc : {static_cast<const CZNTDoc*>(mpC_Doc), static_cast<const CZNTDoc*>(mpC_HmiDoc)})
        if (doc && doc->mf_GetBlockItemsMap())
            for (const auto& entry : *doc->mf_GetBlockItemsMap())
                if (entry.value && entry.value->mfui_GetDeviceLetter() == 'B')
                    highest = std::max(highest, int(entry.value->mfui_GetDeviceNo()));
    return highest;
}

// Appends matching items from both documents, the main document first. Unlike the byId lookup in
// mf_CollectIconItems, it does not stop at the first match, so a number present in both documents
// gives two rows.
void CZNTFBDPrinter::mf_CollectDevices(unsigned letter, int number)
{
    for (const CZNTDoc* doc : {static_cast<const CZNTDoc*>(mpC_Doc), static_cast<const CZNTDoc*>(mpC_HmiDoc)})
        if (doc && doc->mf_GetBlockItemsMap())
            for (const auto& entry : *doc->mf_GetBlockItemsMap())
                if (entry.value && entry.value->mfui_GetDeviceLetter() == letter &&
                    entry.value->mfui_GetDeviceNo() == unsigned(number))
                    mC_IconItems.append(entry.value);
}

// Rebuilds the list that fixes the row order of the table. mf_LayoutIconPages measures these items
// and mf_PrintIconInfoPage reaches them by index, so collect first, then lay out, then print, and
// leave the list unchanged in between.
void CZNTFBDPrinter::mf_CollectIconItems()
{
    mC_IconItems.clear();
    auto byId = [this](int id) -> CZNTBlockItem* {
        // The main document has precedence; the HMI document is asked only for an id the main one
        // lacks.
        CZNTBlockItem* item = mpC_Doc->mfpC_GetBlockItem(id);
        if (!item && mpC_HmiDoc)
            item = mpC_HmiDoc->mfpC_GetBlockItem(id);
        return item;
    };
    // The signals of the main sheet's slots.
    if (CFBDWnd* main = mpC_Doc->mfpC_GetFBDWindow(0)) {
        // mf_CalculateIO fills these four counts for the target controller, and they bound the
        // slot numbers tried below. A slot without an item is passed over.
        int inputs = 0, outputs = 0, expInputs = 0, expOutputs = 0;
        CFBDDoc::mf_CalculateIO(mpC_Doc->mfui_GetTargetPLC(), inputs, outputs, expInputs, expOutputs);
        const std::pair<char, int> slots[] = {{'I', inputs}, {'O', outputs}, {'J', expInputs}, {'P', expOutputs}};
        for (const auto& [letter, count] : slots)
            for (int i = 1; i <= count; ++i)
                if (CZNTBlockItem* item = byId(main->mfi_GetIoRectId(letter, i)))
                    mC_IconItems.append(item);
    }
    // The numbered function blocks, without those of the display manager.
    const ZNTDispManagerTable& table = mpC_Doc->mf_GetDispManagerTable();
    // Gathered beforehand so that the numbers can be left out of the block loop; on the second
    // series the same numbers are visited again at the end.
    QList<int> displayNumbers;
    forEachDisplayNumber(table, [&](int n) { displayNumbers.append(n); });
    for (int i = 1, last = mfi_GetMaxBlockNumber(); i <= last; ++i)
        if (!displayNumbers.contains(i))
            if (CZNTBlockItem* item = byId(i))
                mC_IconItems.append(item);
    // The number beside each letter is the highest device number looked up. The order of the pairs
    // is the order in the printed table, and numbers with no item add nothing.
    const std::pair<char, int> devices[] = {{'M', 24}, {'E', 4}, {'K', 8}, {'N', 4}, {'A', 4}};
    for (const auto& [letter, count] : devices)
        for (int n = 1; n <= count; ++n)
            mf_CollectDevices(letter, n);
    // On the second series the display manager's blocks close the list.
    if (mfb_SecondSeries())
        forEachDisplayNumber(table, [&](int n) {
            if (CZNTBlockItem* item = mpC_Doc->mfpC_GetBlockItem('B', unsigned(n)))
                mC_IconItems.append(item);
        });
}

// ---------------------------------------------------------------- layout

QList<ZNTRuledRow> CZNTFBDPrinter::mfC_IconRows(const QFontMetrics& metrics, int width) const
{
    // Measures one row per collected item, in the same order. Layout and printing both call this,
    // and they must pass the same font metrics and page width, or the heights drawn would no
    // longer match the page breaks.
    QList<ZNTRuledRow> rows;
    for (CZNTBlockItem* item : mC_IconItems) {
        ZNTRuledRow row;
        row.startHeight = item->mfC_GetRect().Normalized().Height();
        row.texts = {item->mfC_GetComment(), item->mfC_GetParamString()};
        // The comment column is 150 wide. The parameter text starts 293 from the left edge, so a
        // width of width - 310 ends it 17 units before the right edge, clear of the frame line at
        // R - 2.
        row.widths = {150, width - 310};
        // The tallest of the icon and the two wrapped texts sets the row height, so none of them
        // runs into the next row.
        row.height = std::max({row.startHeight, mfi_MeasureWrappedText(metrics, row.texts[0], 150),
                               mfi_MeasureWrappedText(metrics, row.texts[1], width - 310)});
        rows.append(row);
    }
    return rows;
}

void CZNTFBDPrinter::mf_LayoutIconPages()
{
    mC_IconPages.clear();
    const Page page = mf_PageAt(kUnitsAt100);
    const QFontMetrics metrics(mfC_GetPrintFont());
    const QList<ZNTRuledRow> rows = mfC_IconRows(metrics, page.draw.Width());
    // The first row starts 50 below the top, under the column headings, and the limit takes 30 off
    // the page height for the footer that is printed at B - 30.
    const int top = page.draw.top, limit = page.draw.bottom - page.draw.top - 30;
    mC_IconPages = mfs_LayTable(rows, top + 50, top, limit, metrics);
}

// ---------------------------------------------------------------- printing

void CZNTFBDPrinter::mf_PrintIconInfoPage(QPainter& painter, int index)
{
    // Pages count from 1. An index outside the laid-out pages returns before the page is begun, so
    // nothing is painted.
    if (index < 1 || index > mC_IconPages.size())
        return;
    const Page page = mf_PageAt(kUnitsAt100);
    mf_BeginPage(painter, page);
    const QFontMetrics metrics(mfC_GetPrintFont());
    const int L = page.draw.left, T = page.draw.top, R = page.draw.right, B = page.draw.bottom;
    const int width = R - L;
    mfs_DrawText(painter, 200, T, LoadString(32880));
    // The two arg calls put the page number and then the page count into the loaded text.
    mfs_DrawText(painter, L, B - 30, LoadString(32880) + LoadString(61794).arg(index).arg(mC_IconPages.size()));
    painter.drawLine(L, T + 20, R - 2, T + 20);
    mfs_DrawText(painter, L + 20, T + 30, LoadString(32881));
    mfs_DrawText(painter, L + 64, T + 30, LoadString(32882));
    mfs_DrawText(painter, L + 190, T + 30, LoadString(32883));
    mfs_DrawText(painter, L + 330, T + 30, LoadString(32884));
    painter.drawLine(L, T + 50, R - 2, T + 50);

    const ZNTRuledPiece& piece = mC_IconPages[index - 1];
    // Y is the offset from T of the next free line. It starts at the rule under the headings and
    // grows by each height drawn, in step with the heights used for the layout.
    int Y = 50;
    // A row continued from the page before comes first, with its remaining comment in entry 0 and
    // its remaining parameters in entry 1. It has no icon or device name here. value() yields an
    // empty text if an entry is absent.
    if (!piece.carryIn.isEmpty() && piece.carryHeight > 0) {
        mfC_DrawWrappedText(&painter, metrics, L + 143, T + 50, piece.carryIn.value(0), 150, piece.carryHeight, true);
        mfC_DrawWrappedText(&painter, metrics, L + 293, T + 50, piece.carryIn.value(1), width - 310, piece.carryHeight, true);
        Y += piece.carryHeight;
        painter.drawLine(L, T + Y, R - 2, T + Y);
    }
    const QList<ZNTRuledRow> rows = mfC_IconRows(metrics, width);
    // The piece covers the items from first up to but not including end.
    for (int i = piece.first; i < piece.end; ++i) {
        CZNTBlockItem* item = mC_IconItems[i];
        // Only the last row of a piece can be cut, and a cutHeight of 0 means it is printed whole.
        // A row 120 high with a cutHeight of 70 takes 70 here.
        const int h = (i == piece.end - 1 && piece.cutHeight > 0) ? piece.cutHeight : rows[i].height;
        const DocRect r = item->mfC_GetRect().Normalized();
        painter.save();
        // The item draws itself at its own sheet position, so the painter is shifted to bring its
        // top left corner to (L - 10, T + Y). With r.left 300 and L 39 the shift is -271 and the
        // icon starts at 29. Saving and restoring keeps the shifts from adding up.
        painter.translate(L - 10 - r.left, T + Y - r.top);
        ZNTPaintContext dc{&painter, true};
        item->mf_DrawIcon(dc);
        painter.restore();
        mfs_DrawText(painter, L + 90, T + Y + 20, kal::platform::fromCp1251(item->mf_GetDeviceName()));
        mfC_DrawWrappedText(&painter, metrics, L + 143, T + Y, rows[i].texts[0], 150, h, true);
        mfC_DrawWrappedText(&painter, metrics, L + 293, T + Y, rows[i].texts[1], width - 310, h, true);
        Y += h;
        painter.drawLine(L, T + Y, R - 2, T + Y);
    }
    // The column lines come last because their length is known only when Y has passed the final
    // row.
    for (int x : {L, L + 60, L + 140, L + 290, R - 2})
        painter.drawLine(x, T + 20, x, T + Y);
}

void CZNTFBDPrinter::mf_PrintTitlePage(QPainter& painter)
{
    const Page page = mf_PageAt(kUnitsAt100);
    mf_BeginPage(painter, page);
    const int L = page.draw.left, T = page.draw.top, B = page.draw.bottom;
    CFBDWnd* main = mpC_Doc->mfpC_GetFBDWindow(0);
    // Without a main window or a title rectangle the details are left out, but the heading and the
    // footer are still printed.
    CZNTFbdTitleRect* title = main ? main->mfpC_GetTitleRect() : nullptr;
    QFont font = mfC_DisplayFont(CZNTDoc::mfr_FontOf(mpC_Doc), CZNTFbdTitleRect::kMaxPrintFont);
    font.setFamily(kal::platform::mapFontFamily(font.family()));
    painter.setFont(font);
    mfs_DrawText(painter, L, T + 30, LoadString(61797));
    if (title) {
        const CZNTTitleInfo info = title->mfC_GetTitleInfo();
        // The title is forced onto one line: carriage returns are dropped and line feeds become
        // blanks, so "A\r\nB" prints as "A B". The very wide rectangle keeps a long title from
        // being clipped at the page width.
        painter.drawText(QRect(L + 30, T + 55, 100000, 24), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         kal::platform::fromCp1251(title->mfC_GetTitleText()).remove(QLatin1Char('\r')).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        // Each caption's string id stands beside its value, in printing order. The loop below runs
        // to a fixed 8, so a new entry needs that bound raised as well.
        const std::pair<unsigned, QByteArray> details[] = {
            {61798, info.mfC_GetProjectName()},     {61799, info.mfC_GetContactNo()},
            {61800, info.mfC_GetCustomerAddress()}, {61801, info.mfC_GetPhoneNo()},
            {61802, info.mfC_GetProjectAddress()},  {61803, info.mfC_GetIntermediary()},
            {61804, info.mfC_GetStartDate()},       {61805, info.mfC_GetEndDate()},
        };
        for (int k = 0; k < 8; ++k) {
            // Entries are 50 units apart with the value 25 below its caption; the last pair, k =
            // 7, lies at T + 430 and T + 455.
            mfs_DrawText(painter, L, T + 80 + 50 * k, LoadString(details[k].first));
            mfs_DrawText(painter, L + 30, T + 105 + 50 * k, kal::platform::fromCp1251(details[k].second));
        }
    }
    // The title font set above would otherwise carry over into the footer.
    painter.setFont(mfC_GetPrintFont());
    mfs_DrawText(painter, L, B - 40, LoadString(61806) + LoadString(61794).arg(1).arg(1));
}
