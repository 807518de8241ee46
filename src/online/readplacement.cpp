#include "online/readplacement.h"

#include "blocks/display/display.h"
#include "blocks/display/lcdlayout.h"
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/grid.h"
#include "model/iorect.h"
#include "model/pin.h"

#include <algorithm>
#include <cmath>

namespace {

// Gap between a source and the column of the blocks it feeds.
constexpr int kColumnGap = 15;
// Where a new group of blocks starts: right of the input slots.
constexpr int kSeedLeft = 81;

int roundHalfUp(double x)
{
    return int(std::trunc(x + 0.5));
}

bool isOutputLetter(unsigned letter) { return letter == 'O' || letter == 'P'; }

// What a block draws on the sheet: its rectangle (the icon with the margin
// its pins and texts take) and, for a display block that shows it, the
// screen preview of 4 rows of cells hanging from its foot.
DocRect drawnRect(const CZNTBlockItem* block)
{
    DocRect r = block->mfC_GetRect();
    const auto* display = dynamic_cast<const CZNTFuncDisplay*>(block);
    if (!display || display->mfb_GetMntrInfoDspFlag() != 1)
        return r;
    const QPoint origin = display->mfC_GetMonitorTextPos();
    // The cells' outlines take one unit past the last row and column.
    using namespace kal::display;
    r.right = std::max(r.right, origin.x() + kLcdPreviewCell * LcdWidth(display->mfi_GetSeries()) + 1);
    r.bottom = std::max(r.bottom, origin.y() + kLcdPreviewCell * kLcdRows + 1);
    return r;
}

} // namespace

CZNTReadPlacement::CZNTReadPlacement(CFBDDoc& doc) : mr_Doc(doc), mp_Sheet(doc.mfpC_GetFbdWnd(0)) {}

QPoint CZNTReadPlacement::mfC_SnapToGrid(QPoint topLeft, int h, int v)
{
    const int left = h * roundHalfUp(double(topLeft.x() - 54) / h) + 39;
    int t = v * roundHalfUp(double(topLeft.y() - 42) / v);
    if (t <= v)
        t = 15;
    return {left, t + 27};
}

bool CZNTReadPlacement::mfb_IsOutput(const CZNTBlockItem* block) const
{
    return block->IsA() == TypeCode::Sig && isOutputLetter(block->mfui_GetDeviceLetter());
}

void CZNTReadPlacement::mf_MoveTo(CZNTBlockItem* block, QPoint topLeft)
{
    const DocRect r = block->mfC_GetRect();
    block->mf_SetRect(DocRect(topLeft.x(), topLeft.y(), topLeft.x() + r.Width(), topLeft.y() + r.Height()));
}

void CZNTReadPlacement::mf_Snap(CZNTBlockItem* block)
{
    if (!CZNTGrid::mfb_Snap())
        return;
    const DocRect r = block->mfC_GetRect();
    const int h = CZNTGrid::mi_HorzSpace.load(), v = CZNTGrid::mi_VertSpace.load();
    QPoint p = mfC_SnapToGrid({r.left, r.top}, h, v);
    // The grid takes the rectangle's corner to the nearest point for the
    // icon's: alone, that pulls a block up to one and a half steps into the
    // margin of the block above or left of it, its pins onto that block's
    // number. It goes on to the next points instead.
    while (p.x() < r.left)
        p.rx() += h;
    while (p.y() < r.top)
        p.ry() += v;
    mf_MoveTo(block, p);
}

// Moves `block` down until what it draws meets nothing drawn by a block
// already in place.
void CZNTReadPlacement::mf_ClearBelowPlaced(CZNTBlockItem* block)
{
    for (bool moved = true; moved;) {
        moved = false;
        const DocRect mine = drawnRect(block);
        for (int id : mC_Positioned) {
            const CZNTBlockItem* other = mr_Doc.mfpC_GetBlockItem(id);
            if (!other || other == block)
                continue;
            const DocRect theirs = drawnRect(other);
            if (!theirs.Intersects(mine))
                continue;
            const DocRect r = block->mfC_GetRect();
            mf_MoveTo(block, {r.left, theirs.bottom});
            mf_Snap(block);
            moved = true;
            break;
        }
    }
}

void CZNTReadPlacement::mf_FitFrame(CZNTBlockItem* block)
{
    CZNTFbdBaseRect* frame = mp_Sheet->mfpC_GetBaseRect();
    DocRect r = frame->mfC_GetRect();
    if (drawnRect(block).right > r.right)
        mf_WidenSheet(block);
    r = frame->mfC_GetRect();
    if (drawnRect(block).bottom > r.bottom) {
        r.bottom = drawnRect(block).bottom + kColumnGap;
        frame->mf_SetRect(r);
    }
}

void CZNTReadPlacement::mf_WidenSheet(CZNTBlockItem* block)
{
    CZNTFbdBaseRect* frame = mp_Sheet->mfpC_GetBaseRect();
    DocRect r = frame->mfC_GetRect();
    const int grow = drawnRect(block).right + 30 - r.right;
    r.right += grow;
    frame->mf_SetRect(r);
    // The output slots stay at the frame's right edge, with their signals.
    for (CZNTFbdIoRect* slot : mp_Sheet->mf_GetIoRectList()) {
        if (!slot || slot->mfb_IsInputSlot())
            continue;
        DocRect s = slot->mfC_GetRect();
        s.left += grow;
        s.right += grow;
        slot->mf_SetRect(s);
        if (CZNTBlockItem* sig = mr_Doc.mfpC_GetBlockItem(slot->mfui_GetLetter(), slot->mfui_GetNumber()))
            sig->mf_SetRect(slot->mfC_GetItemRect());
    }
}

void CZNTReadPlacement::mf_PlaceSignals()
{
    if (!mp_Sheet || !mp_Sheet->mfpC_GetBaseRect())
        return;
    mC_Placed.clear();
    mC_Column.clear();
    mC_Positioned.clear();
    mi_LowestBottom = mp_Sheet->mfpC_GetBaseRect()->mfC_GetRect().top + 70;
    QList<CZNTFbdIoRect*> slots = mp_Sheet->mf_GetIoRectList();
    std::sort(slots.begin(), slots.end(), [](const CZNTFbdIoRect* a, const CZNTFbdIoRect* b) {
        return std::make_pair(a->mfui_GetLetter(), a->mfui_GetNumber()) < std::make_pair(b->mfui_GetLetter(), b->mfui_GetNumber());
    });
    for (CZNTFbdIoRect* slot : slots)
        if (CZNTBlockItem* sig = mr_Doc.mfpC_GetBlockItem(slot->mfui_GetLetter(), slot->mfui_GetNumber())) {
            sig->mf_SetRect(slot->mfC_GetItemRect());
            slot->mf_SetIconPresent(true);
        }
    // Column 0: what the inputs feed ('I' sorts before 'J').
    for (CZNTFbdIoRect* slot : slots)
        if (slot->mfb_IsInputSlot())
            mf_PlaceFrom(0, mr_Doc.mfpC_GetBlockItem(slot->mfui_GetLetter(), slot->mfui_GetNumber()));
    mf_PlaceColumns();
}

void CZNTReadPlacement::mf_PlaceColumns()
{
    int column = 1;
    for (;;) {
        if (!mC_Column.isEmpty()) {
            const QList<int> sources = std::exchange(mC_Column, {});
            for (int id : sources)
                mf_PlaceFrom(column, mr_Doc.mfpC_GetBlockItem(id));
            ++column;
            continue;
        }
        CZNTBlockItem* seed = mfpC_NextSeedBlock();
        if (!seed)
            return;
        if (!mfb_IsOutput(seed)) {
            const DocRect r = seed->mfC_GetRect();
            mf_MoveTo(seed, {r.left + (r.left < 0 ? kSeedLeft - r.left : kSeedLeft), r.top + mi_LowestBottom});
            mf_Snap(seed);
            mf_FitFrame(seed);
            mi_LowestBottom = std::max(mi_LowestBottom, drawnRect(seed).bottom);
            mi_CurColumn = 1;
            mC_Positioned.append(seed->mfi_GetId());
        }
        mC_Column.append(seed->mfi_GetId());
        column = 0;
    }
}

void CZNTReadPlacement::mf_PlaceFrom(int column, CZNTBlockItem* source)
{
    if (!source)
        return;
    if (column != mi_CurColumn) {
        mi_CurColumn = column;
        mi_ColumnTop = source->mfC_GetRect().top;
    }
    mC_Placed.insert(source->mfi_GetId());
    for (const auto& e : mr_Doc.mf_GetConnectItemsMap()) {
        const CZNTConnect* wire = e.value;
        if (!wire || wire->mfi_GetFromId() != source->mfi_GetId())
            continue;
        CZNTBlockItem* target = mr_Doc.mfpC_GetBlockItem(wire->mfi_GetToId());
        if (!target || mfb_Known(target->mfi_GetId()))
            continue;
        if (mfb_IsOutput(target)) {
            mC_Placed.insert(target->mfi_GetId());
            continue;
        }
        mf_MoveTo(target, {source->mfC_GetRect().right + kColumnGap, mi_ColumnTop});
        mf_Snap(target);
        mf_ClearBelowPlaced(target);
        mf_FitFrame(target);
        mi_ColumnTop = drawnRect(target).bottom;
        mi_LowestBottom = std::max(mi_LowestBottom, mi_ColumnTop);
        mC_Column.append(target->mfi_GetId());
        mC_Positioned.append(target->mfi_GetId());
    }
}

CZNTBlockItem* CZNTReadPlacement::mfpC_NextSeedBlock()
{
    QList<CZNTFbdIoRect*> slots = mp_Sheet->mf_GetIoRectList();
    std::sort(slots.begin(), slots.end(), [](const CZNTFbdIoRect* a, const CZNTFbdIoRect* b) {
        return std::make_pair(a->mfui_GetLetter(), a->mfui_GetNumber()) < std::make_pair(b->mfui_GetLetter(), b->mfui_GetNumber());
    });
    for (CZNTFbdIoRect* slot : slots)
        if (!slot->mfb_IsInputSlot())
            if (CZNTBlockItem* sig = mr_Doc.mfpC_GetBlockItem(slot->mfui_GetLetter(), slot->mfui_GetNumber());
                sig && !mC_Placed.contains(sig->mfi_GetId()))
                return sig;
    CZNTBlockItem* any = nullptr;
    for (const auto& e : *mr_Doc.mf_GetBlockItemsMap()) {
        CZNTBlockItem* block = e.value;
        // The display manager's blocks lie on no sheet.
        if (!block || mC_Placed.contains(block->mfi_GetId()) || block->mfi_GetWndId() == CFBDDoc::kDispManagerWndId)
            continue;
        bool fed = false;
        for (int pin = 0; pin < block->mfi_GetNoOfPins() && !fed; ++pin) {
            int id = 0;
            const CZNTPin* p = block->mfpC_GetPinObj(pin);
            fed = p && p->mfb_IsInputPin() && block->mfb_GetConnectDeviceId(pin, id);
        }
        if (!fed)
            return block;
        any = any ? any : block;
    }
    return any;
}
